// Envelope steps with sustain, loop and the last point, and jumps to a position.
#include <gtest/gtest.h>

#include <vector>

#include "audio/player/Envelope.h"

namespace pilezo2::audio {
namespace {

// Points sit 4 ticks apart, so each tick moves the value by -8, then +4, then -12; the expected
// lists are these slopes, e.g. 64, 56, 48, 40, 32.
const EnvelopePoint kPoints[4] = {{0, 64}, {4, 32}, {8, 48}, {12, 0}};

EnvelopeShape shape(std::uint8_t type, int sustain = 0, int loopStart = 0, int loopEnd = 0) {
  return {kPoints, 4, sustain, loopStart, loopEnd, type};
}

std::vector<int> run(EnvelopeState& env, const EnvelopeShape& s, int ticks, bool released) {
  std::vector<int> values;
  // Stops at done, so the list's length shows the tick on which the envelope finished: 13 values
  // for ticks 0 to 12.
  for (int i = 0; i < ticks && !env.done; ++i) {
    envelopeStep(env, s, released);
    values.push_back(env.value);
  }
  return values;
}

TEST(Envelope, FollowsItsLinesToTheLastPoint) {
  EnvelopeState env;
  EXPECT_EQ(run(env, shape(EnvelopeOn), 40, false),
            (std::vector<int>{64, 56, 48, 40, 32, 36, 40, 44, 48, 36, 24, 12, 0}));
  EXPECT_TRUE(env.done);
}

TEST(Envelope, HoldsAtSustainUntilTheKeyIsReleased) {
  EnvelopeState env;
  const EnvelopeShape s = shape(EnvelopeOn | EnvelopeSustain, 1);
  EXPECT_EQ(run(env, s, 8, false), (std::vector<int>{64, 56, 48, 40, 32, 32, 32, 32}));
  // Release ends the hold at point 1, and the line towards point 2 resumes at +4 a tick.
  EXPECT_EQ(run(env, s, 4, true), (std::vector<int>{32, 36, 40, 44}));
}

TEST(Envelope, LoopsBetweenItsLoopPoints) {
  EnvelopeState env;
  const EnvelopeShape s = shape(EnvelopeOn | EnvelopeLoop, 0, 1, 2);
  // With the loop from point 1 to point 2, point 2's 48 never appears: after 44 the value goes
  // back to point 1's 32.
  EXPECT_EQ(run(env, s, 14, false),
            (std::vector<int>{64, 56, 48, 40, 32, 36, 40, 44, 32, 36, 40, 44, 32, 36}));
  EXPECT_FALSE(env.done);
}

TEST(Envelope, SetPositionLandsBetweenPoints) {
  EnvelopeState env;
  // Tick 6 is halfway between point 1 (tick 4, 32) and point 2 (tick 8, 48): 32 + 2 × 4 = 40, with
  // point 2 the one ahead.
  setEnvelopePosition(env, shape(EnvelopeOn), 6);
  EXPECT_EQ(env.value, 40);
  EXPECT_EQ(env.point, 2u);
  EXPECT_EQ(env.tick, 6u);
  EXPECT_FALSE(env.done);
  envelopeStep(env, shape(EnvelopeOn), false);
  EXPECT_EQ(env.value, 44);

  setEnvelopePosition(env, shape(EnvelopeOn), 0);
  EXPECT_EQ(env.value, 64);
  EXPECT_EQ(env.point, 1u);
}

TEST(Envelope, SetPositionPastTheEndTakesTheLastPoint) {
  EnvelopeState env;
  setEnvelopePosition(env, shape(EnvelopeOn), 20);
  EXPECT_EQ(env.value, 0);
  EXPECT_TRUE(env.done);
}

}  // namespace
}  // namespace pilezo2::audio
