// The sound of one game copy through SDL's disk audio driver, which writes what would
// have been heard into a file: music starts, pauses, resumes and stops; effects obey the
// `SFX` switch; the module is loaded, kept and reloaded at the moments the game expects.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <SDL.h>

#include "audio/control/ModulePath.h"
#include "audio/control/SoundControl.h"
#include "base/settings/Settings.h"
#include "tests/audiocontrol/DataFiles.h"
#include "tests/audiocontrol/TempFolder.h"

namespace pilezo2 {
namespace {

namespace fs = std::filesystem;
using audio::SoundControl;

constexpr std::uintmax_t kBytesPerSecond = 44100 * 4;
// Whatever the device had already taken before a pause or stop may still reach the file:
// SDL's buffer of 1024 frames, counted several times over for safety.
constexpr std::uintmax_t kInFlightBytes = 4 * 1024 * 4;
// Generous: the disk driver writes in real time, and CI machines are slow.
constexpr auto kWaitLimit = std::chrono::seconds(30);

const char* const kModuleName = kDefaultMusic;

class SoundControlFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    output_ = (folder_.path() / "heard.raw").string();
    ::setenv("SDL_AUDIODRIVER", driver(), 1);
    ::setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
    fs::create_directory("musiques");
    fs::create_directory("sons");
    fs::copy_file(testing::dataPath(std::string("musiques/") + kModuleName + ".xm"),
                  std::string("musiques/") + kModuleName + ".xm");
    fs::copy_file(testing::dataPath("sons/Pose.wav"), "sons/Pose.wav");
    std::strcpy(settings_.music, kModuleName);
    settings_.volume = 32;
    settings_.sfx = 1;
    sound_ = std::make_unique<SoundControl>(settings_);
  }
  void TearDown() override { sound_.reset(); }

  virtual const char* driver() const { return "disk"; }

  std::uintmax_t heardBytes() const {
    std::error_code error;
    const auto size = fs::file_size(output_, error);
    return error ? 0 : size;
  }

  // Waits until the output file holds at least `bytes`; false if it never does.
  bool waitForBytes(std::uintmax_t bytes) const {
    const auto limit = std::chrono::steady_clock::now() + kWaitLimit;
    while (heardBytes() < bytes) {
      if (std::chrono::steady_clock::now() > limit) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

  std::vector<std::int16_t> heardSamples(std::uintmax_t from, std::uintmax_t to) const {
    std::ifstream in(output_, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    std::vector<std::int16_t> samples((to - from) / 2);
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    samples.resize(static_cast<std::size_t>(in.gcount()) / 2);
    return samples;
  }

  static int loudest(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
  }

  testing::TempFolder folder_;
  std::string output_;
  Settings settings_;
  std::unique_ptr<SoundControl> sound_;
};

TEST_F(SoundControlFixture, MusicIsHeardThenPauseSilencesItAndResumeBringsItBack) {
  sound_->startMusic();
  ASSERT_TRUE(sound_->music().moduleLoaded());
  ASSERT_TRUE(waitForBytes(kBytesPerSecond / 2));
  EXPECT_GT(loudest(heardSamples(0, heardBytes())), 500);

  sound_->pauseMusic();
  const std::uintmax_t pausedAt = heardBytes();
  ASSERT_TRUE(waitForBytes(pausedAt + kInFlightBytes + kBytesPerSecond / 2));
  const std::uintmax_t silentEnd = heardBytes();
  EXPECT_EQ(loudest(heardSamples(pausedAt + kInFlightBytes, silentEnd)), 0);

  sound_->resumeMusic();
  ASSERT_TRUE(waitForBytes(silentEnd + kInFlightBytes + kBytesPerSecond / 2));
  EXPECT_GT(loudest(heardSamples(silentEnd + kInFlightBytes, heardBytes())), 500);
}

TEST_F(SoundControlFixture, StopEndsTheOutputAndFreesTheModule) {
  sound_->startMusic();
  ASSERT_TRUE(waitForBytes(kBytesPerSecond / 4));
  sound_->stopMusic();
  EXPECT_FALSE(sound_->music().moduleLoaded());
  EXPECT_FALSE(sound_->music().outputOpen());
  const std::uintmax_t stoppedAt = heardBytes();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(heardBytes(), stoppedAt);
  // With no module, pause and resume have nothing to act on.
  sound_->pauseMusic();
  sound_->resumeMusic();
  EXPECT_FALSE(sound_->music().outputOpen());
}

TEST_F(SoundControlFixture, EffectsOffPlayNothingAndOnPlayTheFile) {
  settings_.sfx = 0;
  sound_->playEffect("sons/Pose.wav");
  EXPECT_FALSE(sound_->effects().deviceOpen());
  EXPECT_FALSE(fs::exists(output_));

  EXPECT_TRUE(sound_->toggleEffects());
  EXPECT_EQ(settings_.sfx, 1);
  sound_->playEffect("sons/Pose.wav");
  EXPECT_TRUE(sound_->effects().deviceOpen());
  ASSERT_TRUE(waitForBytes(kBytesPerSecond / 4));
  EXPECT_GT(loudest(heardSamples(0, heardBytes())), 1000);
}

// Two plays of one effect, the second at a quarter of the volume: the second is heard a
// quarter as loud. The default volume plays the file's samples unchanged.
TEST_F(SoundControlFixture, EffectVolumeScalesWhatIsHeard) {
  const std::uintmax_t effectBytes = 44100 * 4 / 2;  // half a second: the effect lasts 0.12 s
  sound_->playEffect("sons/Pose.wav");
  ASSERT_TRUE(waitForBytes(effectBytes));
  const int full = loudest(heardSamples(0, effectBytes));
  ASSERT_GT(full, 1000);
  const std::uintmax_t quietStart = heardBytes();
  settings_.sfxVolume = 16;
  sound_->playEffect("sons/Pose.wav");
  ASSERT_TRUE(waitForBytes(quietStart + kInFlightBytes + effectBytes));
  const int quiet = loudest(heardSamples(quietStart, heardBytes()));  // the first ended long before
  EXPECT_NEAR(quiet, full / 4, full / 50);
  settings_.sfxVolume = 0;
  const std::uintmax_t silentStart = heardBytes();
  sound_->playEffect("sons/Pose.wav");
  ASSERT_TRUE(waitForBytes(silentStart + kInFlightBytes + effectBytes));
  EXPECT_EQ(loudest(heardSamples(silentStart + kInFlightBytes, heardBytes())), 0);
}

TEST(EffectVolume, ScalesSixteenBitSamplesAndKeepsThemAtFullVolume) {
  const std::vector<std::int16_t> samples = {0, 1000, -1000, 32767, -32768, 64};
  const auto bytesOf = [](const std::vector<std::int16_t>& s) {
    std::vector<std::uint8_t> bytes(s.size() * 2);
    std::memcpy(bytes.data(), s.data(), bytes.size());
    return bytes;
  };
  const auto samplesOf = [](const std::vector<std::uint8_t>& b) {
    std::vector<std::int16_t> s(b.size() / 2);
    std::memcpy(s.data(), b.data(), b.size());
    return s;
  };
  std::vector<std::uint8_t> pcm = bytesOf(samples);
  audio::EffectPlayer::applyVolume(pcm, AUDIO_S16SYS, 64);
  EXPECT_EQ(samplesOf(pcm), samples);
  pcm = bytesOf(samples);
  audio::EffectPlayer::applyVolume(pcm, AUDIO_S16SYS, 32);
  EXPECT_EQ(samplesOf(pcm), (std::vector<std::int16_t>{0, 500, -500, 16383, -16384, 32}));
  pcm = bytesOf(samples);
  audio::EffectPlayer::applyVolume(pcm, AUDIO_S16SYS, 0);
  EXPECT_EQ(samplesOf(pcm), std::vector<std::int16_t>(samples.size(), 0));
}

TEST_F(SoundControlFixture, MissingEffectFileOpensNothing) {
  sound_->playEffect("sons/Absent.wav");
  EXPECT_FALSE(sound_->effects().deviceOpen());
}

// The remaining cases look only at the control's state: the silent driver is enough.
class SoundControlState : public SoundControlFixture {
 protected:
  const char* driver() const override { return "dummy"; }
};

TEST_F(SoundControlState, ToggleFlipsTheSettingAndReportsIt) {
  settings_.sfx = 5;  // any non-zero byte from the settings file means on
  EXPECT_TRUE(sound_->effectsOn());
  EXPECT_FALSE(sound_->toggleEffects());
  EXPECT_EQ(settings_.sfx, 0);
  EXPECT_TRUE(sound_->toggleEffects());
  EXPECT_EQ(settings_.sfx, 1);
}

TEST_F(SoundControlState, MissingModuleGivesSilenceAndEveryStartTriesAgain) {
  std::strcpy(settings_.music, "Absente");
  sound_->startMusic();
  EXPECT_FALSE(sound_->music().moduleLoaded());
  EXPECT_FALSE(sound_->music().outputOpen());
  fs::copy_file(std::string("musiques/") + kModuleName + ".xm", "musiques/Absente.xm");
  sound_->startMusic();
  EXPECT_TRUE(sound_->music().moduleLoaded());
}

// The music menu lists "Forte.XM" as Forte; choosing it must load that file.
TEST_F(SoundControlState, ModuleWithAnUpperCaseExtensionLoads) {
  fs::copy_file(std::string("musiques/") + kModuleName + ".xm", "musiques/Forte.XM");
  std::strcpy(settings_.music, "Forte");
  sound_->startMusic();
  EXPECT_TRUE(sound_->music().moduleLoaded());
  EXPECT_EQ(audio::modulePath("Forte"), "musiques/Forte.XM");
  EXPECT_EQ(audio::modulePath("forte"), "musiques/forte.xm") << "the name keeps its case";
}

TEST_F(SoundControlState, RestartKeepsTheLoadedModuleAndResetsTheVolume) {
  settings_.volume = 80;  // above the dialog's range: passed on unchanged
  sound_->startMusic();
  ASSERT_TRUE(sound_->music().moduleLoaded());
  EXPECT_EQ(sound_->music().globalVolume(), 80);
  sound_->setMusicVolume(20);
  EXPECT_EQ(sound_->music().globalVolume(), 20);

  fs::remove(std::string("musiques/") + kModuleName + ".xm");
  sound_->startMusic();  // not read again: the file is gone, the music still starts
  EXPECT_TRUE(sound_->music().moduleLoaded());
  EXPECT_EQ(sound_->music().globalVolume(), 80);

  sound_->stopMusic();
  sound_->startMusic();  // after a stop the file is needed again
  EXPECT_FALSE(sound_->music().moduleLoaded());
}

TEST_F(SoundControlState, VolumeWithoutModuleIsIgnored) {
  sound_->setMusicVolume(10);
  EXPECT_EQ(sound_->music().globalVolume(), -1);
}

TEST_F(SoundControlState, NameThatLeavesTheMusicFolderIsRefused) {
  std::strcpy(settings_.music, "../musiques/Pilezo2 - Chute libre");
  sound_->startMusic();
  EXPECT_FALSE(sound_->music().moduleLoaded());
}

TEST_F(SoundControlState, MusicOperationsFromSeveralThreadsNeverOverlap) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([this, t] {
      for (int i = 0; i < 4; ++i) {
        switch ((t + i) % 4) {
          case 0: sound_->startMusic(); break;
          case 1: sound_->pauseMusic(); sound_->resumeMusic(); break;
          case 2: sound_->setMusicVolume(i * 8); break;
          case 3: sound_->stopMusic(); break;
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  sound_->stopMusic();
  EXPECT_FALSE(sound_->music().moduleLoaded());
}

TEST_F(SoundControlState, EveryShippedEffectLoadsAndPlays) {
  for (const char* name : {"Pose", "Ligne", "Tetris", "Niveau", "Perdu"}) {
    audio::EffectPlayer player;
    EXPECT_TRUE(player.play(testing::dataPath(std::string("sons/") + name + ".wav").c_str())) << name;
  }
}

TEST(ModulePath, BuildsTheFileNameInUtf8AndRefusesEscapes) {
  const struct {
    const char* name;
    const char* path;
  } cases[] = {
      {"Aucune", "musiques/Aucune.xm"},
      {"Pilezo2 - Chute libre", "musiques/Pilezo2 - Chute libre.xm"},
      {"\xc9t\xe9", "musiques/\xc3\x89t\xc3\xa9.xm"},
      {"a/b", ""},
      {"..\\b", ""},
      {"", ""},
      {"0123456789012345678901234567890123456789012345678901234567890123", ""},  // 64
  };
  for (const auto& c : cases) EXPECT_EQ(audio::modulePath(c.name), c.path) << c.name;
  EXPECT_EQ(audio::modulePath(nullptr), "");
}

}  // namespace
}  // namespace pilezo2
