// The SDL output on the dummy driver: start with a full ring, refill as the device plays,
// pause, resume, volume and stop. Waits are bounded but never measure speed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "audio/output/MusicOutput.h"
#include "tests/audio/Fixtures.h"

namespace pilezo2::audio {
namespace {

using namespace testing;

// Waits until `done` holds, polling; false if it never does within a generous bound.
bool eventually(const std::function<bool()>& done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Headless runs use SDL's dummy driver unless the caller chose another one.
class Output : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 0); }
};

xw::Song playingSong() {
  xw::Song s = basicSong(2, 16);
  s.patterns[0].at(0, 0) = {kC4, 1, 0, 0, 0};
  return s;
}

TEST_F(Output, NoModuleNoPlayback) {
  MusicOutput out;
  EXPECT_FALSE(out.startPlayback(nullptr, 32));
  EXPECT_FALSE(out.stopPlayback(nullptr));
  std::unique_ptr<XmModule> none;
  EXPECT_FALSE(freeModule(out, none));
}

TEST_F(Output, PlaysRefillsPausesAndStops) {
  MusicOutput out;
  std::unique_ptr<XmModule> m = loadSong(playingSong());
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(out.startPlayback(m.get(), 40));
  EXPECT_EQ(out.playingModule(), m.get());
  EXPECT_GE(out.blocksMixed(), 100u);  // the whole ring before any sound
  EXPECT_EQ(m->globalVolume.load(), 40);

  // As the device plays, the output thread mixes the blocks it has played.
  const std::uint32_t prefilled = out.blocksMixed();
  EXPECT_TRUE(eventually([&] { return out.blocksMixed() > prefilled + 2; }));

  out.pausePlayback();
  const std::uint64_t pausedAt = out.playedFrames();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const std::uint32_t mixedWhilePaused = out.blocksMixed();
  EXPECT_EQ(out.playedFrames(), pausedAt);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(out.blocksMixed(), mixedWhilePaused);

  out.resumePlayback();
  EXPECT_TRUE(eventually([&] { return out.playedFrames() > pausedAt; }));

  out.setGlobalVolume(m.get(), 80);  // not clamped
  EXPECT_EQ(m->globalVolume.load(), 80);

  EXPECT_TRUE(freeModule(out, m));
  EXPECT_EQ(m, nullptr);
  EXPECT_EQ(out.playingModule(), nullptr);
  EXPECT_FALSE(out.deviceOpen());
}

TEST_F(Output, StartingAgainRestartsTheSong) {
  MusicOutput out;
  std::unique_ptr<XmModule> m = loadSong(playingSong());
  ASSERT_TRUE(out.startPlayback(m.get(), 64));
  m->globalVolume.store(10);
  ASSERT_TRUE(out.startPlayback(m.get(), 30));
  EXPECT_EQ(m->globalVolume.load(), 30);
  EXPECT_EQ(out.playingModule(), m.get());
  EXPECT_TRUE(out.stopPlayback(m.get()));
  EXPECT_FALSE(out.deviceOpen());
}

TEST_F(Output, NoDeviceLeavesTheModulePlayingSilently) {
  // This test runs in a process of its own under CTest; the driver choice is restored.
  setenv("SDL_AUDIODRIVER", "pilezo2-no-such-driver", 1);
  std::unique_ptr<XmModule> m = loadSong(playingSong());
  {
    MusicOutput out;
    EXPECT_FALSE(out.startPlayback(m.get(), 50));
    EXPECT_EQ(out.playingModule(), m.get());
    EXPECT_FALSE(out.deviceOpen());
    out.pausePlayback();
    out.resumePlayback();
    EXPECT_TRUE(freeModule(out, m));
    EXPECT_EQ(out.playingModule(), nullptr);
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace pilezo2::audio
