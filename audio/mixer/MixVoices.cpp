#include "audio/mixer/MixVoices.h"

#include <algorithm>
#include <cmath>

#include "audio/mixer/OutputFormat.h"

namespace pilezo2::audio {
namespace {

using Position = std::int64_t;  // 32.32 fixed point; signed so a backwards step may pass 0
constexpr std::uint64_t kFarDistance = std::uint64_t{1} << 24;  // samples: beyond one block
constexpr float kGainUnit = 1.0f / 255.0f;
constexpr float kFracUnit = 1.0f / 2147483648.0f;  // the fraction is taken with 31 bits

struct Gains {
  float first;
  float second;
};

float interpolate(const std::int16_t* data, Position pos) {
  const auto index = static_cast<std::size_t>(pos >> 32);
  const float s0 = data[index];
  const float s1 = data[index + 1];
  const float w = static_cast<float>(static_cast<std::uint32_t>(pos) >> 1) * kFracUnit;
  return s0 + w * (s1 - s0);
}

// Mixes `frames` frames at constant gains from position `pos` moving by `step` (negative
// backwards), two frames per pass. Returns the position after the last frame.
Position mixSteady(const std::int16_t* data, Position pos, Position step, float* out,
                   std::uint32_t frames, Gains g) {
  std::uint32_t i = 0;
  for (; i + 1 < frames; i += 2) {
    const float a = interpolate(data, pos);
    const float b = interpolate(data, pos + step);
    out[2 * i] += a * g.first;
    out[2 * i + 1] += a * g.second;
    out[2 * i + 2] += b * g.first;
    out[2 * i + 3] += b * g.second;
    pos += 2 * step;
  }
  if (i < frames) {
    const float a = interpolate(data, pos);
    out[2 * i] += a * g.first;
    out[2 * i + 1] += a * g.second;
    pos += step;
  }
  return pos;
}

// The same while a ramp runs: the gains grow by `ramp` after every frame.
Position mixRamp(const std::int16_t* data, Position pos, Position step, float* out,
                 std::uint32_t frames, Gains& g, Gains ramp) {
  float g1 = g.first;
  float g2 = g.second;
  for (std::uint32_t i = 0; i < frames; ++i) {
    const float value = interpolate(data, pos);
    out[2 * i] += value * g1;
    out[2 * i + 1] += value * g2;
    pos += step;
    g1 += ramp.first;
    g2 += ramp.second;
  }
  g = {g1, g2};
  return pos;
}

// Frames until the next loop boundary, in exact 32.32 arithmetic, or `frames` when the
// boundary lies further. `reached` tells whether the segment ends on the boundary.
std::uint32_t framesToBoundary(const Voice& v, const XmSample& s, Position pos, Position step,
                               std::uint32_t frames, bool& reached) {
  Position distance;
  if (v.direction == Backwards) {
    distance = pos - (Position{s.loopStart} << 32);
  } else {
    const std::uint32_t end = (pos >> 32) > s.loopEnd() ? s.length : s.loopEnd();
    distance = (Position{end} << 32) - pos;
  }
  distance = std::max<Position>(distance, 0);
  reached = false;
  if (static_cast<std::uint64_t>(distance >> 32) >= kFarDistance) return frames;
  const std::uint64_t k = (static_cast<std::uint64_t>(distance) + static_cast<std::uint64_t>(step) - 1) /
                          static_cast<std::uint64_t>(step);
  if (k > frames) return frames;
  reached = true;
  return static_cast<std::uint32_t>(k);
}

// Sets up a new ramp unless the running one still heads for the same targets.
void setUpRamp(Voice& v) {
  if (v.rampFramesLeft != 0 && v.targetGainFirst == v.lastTargetFirst &&
      v.targetGainSecond == v.lastTargetSecond) {
    return;
  }
  v.lastTargetFirst = v.targetGainFirst;
  v.lastTargetSecond = v.targetGainSecond;
  const std::int32_t d1 = v.targetGainFirst - v.gainFirst / 256;
  const std::int32_t d2 = v.targetGainSecond - v.gainSecond / 256;
  v.rampFirst = d1 == 0 ? 0.0f : static_cast<float>(d1) / 255.0f / static_cast<float>(kRampFrames);
  v.rampSecond = d2 == 0 ? 0.0f : static_cast<float>(d2) / 255.0f / static_cast<float>(kRampFrames);
  v.rampFramesLeft = (d1 != 0 || d2 != 0) ? kRampFrames : 0;
}

void endRampSegment(Voice& v, Gains g, std::uint32_t mixed) {
  v.gainFirst = static_cast<std::int32_t>(std::lround(g.first * 255.0f * 256.0f));
  v.gainSecond = static_cast<std::int32_t>(std::lround(g.second * 255.0f * 256.0f));
  v.rampFramesLeft -= mixed;
  if (v.rampFramesLeft == 0) {
    v.rampFirst = 0.0f;
    v.rampSecond = 0.0f;
    v.gainFirst = v.targetGainFirst * 256;
    v.gainSecond = v.targetGainSecond * 256;
  }
}

// Folds a position that passed a ping-pong end back inside the loop. Each pair of
// reflections moves the position by exactly twice the loop length, so the overshoot is
// reduced modulo that first and at most two reflections remain.
Position reflectPingPong(Voice& v, const XmSample& s, Position pos) {
  const Position start = Position{s.loopStart} << 32;
  const Position end = Position{s.loopEnd()} << 32;
  const Position span = 2 * (end - start);
  if (v.direction == Backwards) {
    pos = start - (start - pos) % span;
    // A position exactly on the start turns round there; 2^-32 below it would leave the loop.
    pos = pos == start ? start : 2 * start - pos - 1;
    v.direction = Forwards;
  } else {
    pos = end + (pos - end) % span;
    pos = 2 * end - pos - 1;
    v.direction = Backwards;
  }
  while (pos < start || pos >= end) {
    if (pos < start) {
      pos = 2 * start - pos - 1;
      v.direction = Forwards;
    } else {
      pos = 2 * end - pos - 1;
      v.direction = Backwards;
    }
  }
  return pos;
}

// What happens when a segment ends on its boundary; false when the voice stops.
bool passBoundary(Voice& v, const XmSample& s, Position& pos) {
  switch (s.loopMode) {
    case LoopForward: {
      const Position start = Position{s.loopStart} << 32;
      const Position end = Position{s.loopEnd()} << 32;
      if (pos >= end) pos = start + (pos - end) % (end - start);
      return true;
    }
    case LoopPingPong:
      pos = reflectPingPong(v, s, pos);
      return true;
    default:
      v.voiceSample = nullptr;
      pos = 0;
      return false;
  }
}

}  // namespace

void mixVoice(Voice& v, float* buffer, std::uint32_t frames) {
  const XmSample& s = *v.voiceSample;
  Position pos = (Position{v.posInt} << 32) | v.posFrac;
  const Position stepSize = (Position{v.stepInt} << 32) | v.stepFrac;
  while (frames > 0) {
    const Position step = v.direction == Backwards ? -stepSize : stepSize;
    bool reached = false;
    std::uint32_t n = framesToBoundary(v, s, pos, std::max<Position>(stepSize, 1), frames, reached);
    setUpRamp(v);
    const bool ramping = v.rampFramesLeft != 0;
    bool rampShortened = false;
    if (ramping && v.rampFramesLeft < n) {
      n = v.rampFramesLeft;
      rampShortened = true;
      reached = false;
    }
    if (ramping) {
      Gains g{static_cast<float>(v.gainFirst) / 256.0f * kGainUnit,
              static_cast<float>(v.gainSecond) / 256.0f * kGainUnit};
      pos = mixRamp(s.data.data(), pos, step, buffer, n, g, {v.rampFirst, v.rampSecond});
      endRampSegment(v, g, n);
    } else if (v.targetGainFirst == 0 && v.targetGainSecond == 0) {
      pos += step * n;  // silent: the position still moves, nothing is added
    } else {
      const Gains g{static_cast<float>(v.targetGainFirst) * kGainUnit,
                    static_cast<float>(v.targetGainSecond) * kGainUnit};
      pos = mixSteady(s.data.data(), pos, step, buffer, n, g);
    }
    buffer += 2 * n;
    frames -= n;
    if (rampShortened) continue;
    if (reached && !passBoundary(v, s, pos)) break;
  }
  v.posInt = static_cast<std::uint32_t>(static_cast<std::uint64_t>(pos) >> 32);
  v.posFrac = static_cast<std::uint32_t>(pos);
}

void mixVoices(std::span<Voice> voices, float* buffer, std::uint32_t frames) {
  const std::size_t count = std::min<std::size_t>(voices.size(), kMixedVoices);
  for (std::size_t i = 0; i < count; ++i) {
    if (voices[i].voiceSample != nullptr) mixVoice(voices[i], buffer, frames);
  }
}

}  // namespace pilezo2::audio
