// Loops, stops, ramps, clamping and the tick and block timing of the mixer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "audio/mixer/MixVoices.h"
#include "tests/audio/Fixtures.h"

namespace pilezo2::audio {
namespace {

using namespace testing;

// A sample built by hand, with the guard values after it as the loader prepares them.
XmSample handSample(std::vector<std::int16_t> values, std::uint8_t mode, std::uint32_t loopStart,
                    std::uint32_t loopLength) {
  XmSample s;
  s.length = static_cast<std::uint32_t>(values.size());
  s.loopMode = mode;
  s.loopStart = loopStart;
  s.loopLength = loopLength;
  s.data = std::move(values);
  s.data.resize(s.length + kSampleGuardValues, 0);
  if (mode == LoopForward) s.data[s.loopEnd()] = s.data[loopStart];
  if (mode == LoopPingPong) s.data[s.loopEnd()] = s.data[s.loopEnd() - 1];
  s.bits = 16;
  return s;
}

// A voice at unit gain on the first channel (no ramp), stepping `step` samples per frame.
Voice unitVoice(const XmSample& s, double step) {
  Voice v;
  v.voiceSample = &s;
  v.direction = Forwards;
  v.stepInt = static_cast<std::uint32_t>(step);
  v.stepFrac = static_cast<std::uint32_t>((step - v.stepInt) * 4294967296.0);
  v.targetGainFirst = v.lastTargetFirst = 255;
  v.gainFirst = 255 * 256;
  return v;
}

std::vector<float> mixFirstChannel(Voice& v, std::uint32_t frames) {
  std::vector<float> buffer(2 * frames, 0.0f);
  mixVoice(v, buffer.data(), frames);
  std::vector<float> first;
  for (std::uint32_t i = 0; i < frames; ++i) first.push_back(buffer[2 * i]);
  return first;
}

void expectNear(const std::vector<float>& got, const std::vector<float>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.01) << "frame " << i;
}

TEST(Mixer, ForwardLoopOfLengthOneRepeatsOneValue) {
  const XmSample s = handSample({100, 200, 300}, LoopForward, 1, 1);
  Voice v = unitVoice(s, 1.0);
  expectNear(mixFirstChannel(v, 6), {100, 200, 200, 200, 200, 200});
  Voice half = unitVoice(s, 0.5);
  expectNear(mixFirstChannel(half, 6), {100, 150, 200, 200, 200, 200});
  EXPECT_EQ(half.voiceSample, &s);
}

TEST(Mixer, PingPongLoopReversesAtItsEnds) {
  const XmSample s = handSample({0, 10, 20, 30}, LoopPingPong, 0, 4);
  Voice v = unitVoice(s, 1.0);
  expectNear(mixFirstChannel(v, 17), {0, 10, 20, 30, 30, 30, 20, 10, 0, 10, 20, 30, 30, 30, 20, 10, 0});
  EXPECT_EQ(v.direction, Forwards);
  // A step wider than the loop still folds back inside it.
  Voice fast = unitVoice(s, 9.0);
  mixFirstChannel(fast, 50);
  EXPECT_LT(fast.posInt, 4u);
}

TEST(Mixer, NonLoopingSampleStopsAtItsEnd) {
  const XmSample s = handSample({1000, 2000, 3000, 4000}, LoopNone, 0, 4);
  Voice v = unitVoice(s, 1.0);
  expectNear(mixFirstChannel(v, 8), {1000, 2000, 3000, 4000, 0, 0, 0, 0});
  EXPECT_EQ(v.voiceSample, nullptr);
  EXPECT_EQ(v.posInt, 0u);
  EXPECT_EQ(v.posFrac, 0u);
}

TEST(Mixer, GainRampsOverOneHundredTwentyEightFrames) {
  const XmSample s = handSample(std::vector<std::int16_t>(64, 1000), LoopForward, 0, 64);
  Voice v = unitVoice(s, 1.0);
  v.gainFirst = 0;  // a fresh note: ramps up from silence
  const std::vector<float> out = mixFirstChannel(v, 200);
  EXPECT_NEAR(out[0], 0.0f, 0.01);
  EXPECT_NEAR(out[64], 500.0f, 1.0);
  EXPECT_NEAR(out[130], 1000.0f, 0.01);
  EXPECT_EQ(v.rampFramesLeft, 0u);
  EXPECT_EQ(v.gainFirst, 255 * 256);
}

int largestStep(const std::vector<std::int16_t>& frames) {
  int largest = 0;
  for (std::size_t i = 2; i < frames.size(); ++i) {
    largest = std::max(largest, std::abs(frames[i] - frames[i - 2]));
  }
  return largest;
}

TEST(Mixer, NewNoteOverASoundingOneDoesNotClick) {
  xw::Song s = basicSong(1, 8);
  s.instruments[0] = instrumentWith(flatSample(30000, 512));
  s.patterns[0].at(0, 0) = {kC4, 1, 0, 0, 0};
  s.patterns[0].at(1, 0) = {kC4 + 7, 1, 0, 0, 0};
  s.patterns[0].at(2, 0) = {kC4 + 3, 1, 0x10, 0, 0};  // volume 0
  TestPlayer p(s);
  const std::vector<std::int16_t> out = p.render(30);
  EXPECT_EQ(p.channel(0).voice, 0);  // two note changes: back on the first voice
  const auto loudest = *std::max_element(out.begin(), out.end());
  EXPECT_GT(loudest, 7000);
  // A hard cut would jump by the whole level (about 7,500); ramps spread it over 128 frames.
  EXPECT_LT(largestStep(out), 200);
}

TEST(Mixer, ManyLoudVoicesClampInsteadOfWrapping) {
  xw::Song s = basicSong(32, 8);
  xw::Sample square;
  for (int i = 0; i < 400; ++i) square.pcm.push_back(i < 200 ? 32767 : -32768);
  square.loop = xw::Loop::Forward;
  square.loopLength = 400;
  s.instruments[0] = instrumentWith(square);
  for (int c = 0; c < 32; ++c) s.patterns[0].at(0, c) = {kC4, 1, 0, 0, 0};
  TestPlayer p(s);
  const std::vector<std::int16_t> out = p.render(10);
  const auto [low, high] = std::minmax_element(out.begin() + 2000, out.end());
  EXPECT_EQ(*high, 32767);
  EXPECT_EQ(*low, -32768);
  // Only the two rails and the short ramps between them: nothing wrapped to the other sign.
  int rails = 0;
  for (auto it = out.begin() + 2000; it != out.end(); ++it) rails += (*it == 32767 || *it == -32768);
  EXPECT_GT(rails, static_cast<int>(out.size() - 2000) * 9 / 10);
}

TEST(Mixer, TicksOf882FramesDriftAgainstBlocksOf884) {
  xw::Song s = basicSong(1, 256);
  s.speed = 1;
  TestPlayer p(s);
  for (std::uint32_t block = 1; block <= 12; ++block) {
    mixBlock(*p.state);
    const std::uint32_t mixed = block * kBlockFrames;
    const std::uint32_t ticks = (mixed + 881) / 882;  // a tick starts at every multiple of 882
    EXPECT_EQ(p.module->samplesLeftInTick, ticks * 882 - mixed) << block;
    EXPECT_EQ(p.module->row, ticks - 1) << block;  // speed 1: one row per tick
  }
}

TEST(Mixer, TempoChangeAppliesToTheTickThatMadeIt) {
  xw::Song s = basicSong(1, 8);
  s.patterns[0].at(0, 0) = {0, 0, 0, 15, 255};
  TestPlayer p(s);
  mixBlock(*p.state);
  EXPECT_EQ(p.module->samplesLeftInTick, 3u * 432u - 884u);  // 255 BPM from the first tick on
}

TEST(Mixer, BlocksFillTheRingInTurn) {
  TestPlayer p(basicSong());
  EXPECT_EQ(p.state->fillBlock, 0u);
  for (int i = 0; i < 99; ++i) mixBlock(*p.state);
  EXPECT_EQ(p.state->fillBlock, 99u);
  mixBlock(*p.state);
  EXPECT_EQ(p.state->fillBlock, 0u);
  EXPECT_EQ(p.state->blocksMixed.load(), 100u);
}

}  // namespace
}  // namespace pilezo2::audio
