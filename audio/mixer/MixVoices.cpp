#include "audio/mixer/MixVoices.h"

#include <algorithm>
#include <cmath>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

#if defined(__x86_64__)
// Four frames at a time: the positions are stepped in exact 64-bit arithmetic as before,
// and the interpolation and the gains run on four lanes with the very operations of the
// one-frame form (no fused multiply-add), so the result is the same to the bit.
Position mixSteadySse2(const std::int16_t* data, Position pos, Position step, float* out,
                       std::uint32_t frames, Gains g) {
  const __m128 gains = _mm_setr_ps(g.first, g.second, g.first, g.second);
  const __m128 fracUnit = _mm_set1_ps(kFracUnit);
  std::uint32_t i = 0;
  for (; i + 4 <= frames; i += 4) {
    const Position p0 = pos;
    const Position p1 = p0 + step;
    const Position p2 = p1 + step;
    const Position p3 = p2 + step;
    pos = p3 + step;
    const std::int16_t* a0 = data + (p0 >> 32);
    const std::int16_t* a1 = data + (p1 >> 32);
    const std::int16_t* a2 = data + (p2 >> 32);
    const std::int16_t* a3 = data + (p3 >> 32);
    const __m128 s0 = _mm_cvtepi32_ps(_mm_setr_epi32(a0[0], a1[0], a2[0], a3[0]));
    const __m128 s1 = _mm_cvtepi32_ps(_mm_setr_epi32(a0[1], a1[1], a2[1], a3[1]));
    const __m128i fractions = _mm_setr_epi32(
        static_cast<int>(static_cast<std::uint32_t>(p0) >> 1), static_cast<int>(static_cast<std::uint32_t>(p1) >> 1),
        static_cast<int>(static_cast<std::uint32_t>(p2) >> 1), static_cast<int>(static_cast<std::uint32_t>(p3) >> 1));
    const __m128 w = _mm_mul_ps(_mm_cvtepi32_ps(fractions), fracUnit);
    const __m128 value = _mm_add_ps(s0, _mm_mul_ps(w, _mm_sub_ps(s1, s0)));
    float* o = out + 2 * i;
    _mm_storeu_ps(o, _mm_add_ps(_mm_loadu_ps(o), _mm_mul_ps(_mm_unpacklo_ps(value, value), gains)));
    _mm_storeu_ps(o + 4, _mm_add_ps(_mm_loadu_ps(o + 4), _mm_mul_ps(_mm_unpackhi_ps(value, value), gains)));
  }
  for (; i < frames; ++i) {
    const float a = interpolate(data, pos);
    out[2 * i] += a * g.first;
    out[2 * i + 1] += a * g.second;
    pos += step;
  }
  return pos;
}

// Eight frames at a time where the processor has AVX2 (checked once at run time): one
// gather fetches each frame's two neighbouring values, the positions advance in 64-bit
// lanes. Same operations per frame as above, no fused multiply-add: the same bits.
__attribute__((target("avx2"))) Position mixSteadyAvx2(const std::int16_t* data, Position pos, Position step,
                                                       float* out, std::uint32_t frames, Gains g) {
  const __m256 gains = _mm256_setr_ps(g.first, g.second, g.first, g.second, g.first, g.second, g.first, g.second);
  const __m256 fracUnit = _mm256_set1_ps(kFracUnit);
  const __m256i highsThenLows = _mm256_setr_epi32(1, 3, 5, 7, 0, 2, 4, 6);
  const __m256i stride = _mm256_set1_epi64x(8 * step);
  __m256i first = _mm256_setr_epi64x(pos, pos + step, pos + 2 * step, pos + 3 * step);
  __m256i second = _mm256_add_epi64(first, _mm256_set1_epi64x(4 * step));
  std::uint32_t i = 0;
  for (; i + 8 <= frames; i += 8) {
    const __m256i a = _mm256_permutevar8x32_epi32(first, highsThenLows);
    const __m256i b = _mm256_permutevar8x32_epi32(second, highsThenLows);
    const __m256i index = _mm256_permute2x128_si256(a, b, 0x20);
    const __m256i fraction = _mm256_srli_epi32(_mm256_permute2x128_si256(a, b, 0x31), 1);
    // Little-endian: each 32-bit gather holds the value at the index and the one after it.
    const __m256i pair = _mm256_i32gather_epi32(reinterpret_cast<const int*>(data), index, 2);
    const __m256 s0 = _mm256_cvtepi32_ps(_mm256_srai_epi32(_mm256_slli_epi32(pair, 16), 16));
    const __m256 s1 = _mm256_cvtepi32_ps(_mm256_srai_epi32(pair, 16));
    const __m256 w = _mm256_mul_ps(_mm256_cvtepi32_ps(fraction), fracUnit);
    const __m256 value = _mm256_add_ps(s0, _mm256_mul_ps(w, _mm256_sub_ps(s1, s0)));
    const __m256 low = _mm256_unpacklo_ps(value, value);   // frames 0, 1 | 4, 5, each twice
    const __m256 high = _mm256_unpackhi_ps(value, value);  // frames 2, 3 | 6, 7
    float* o = out + 2 * i;
    _mm256_storeu_ps(o, _mm256_add_ps(_mm256_loadu_ps(o), _mm256_mul_ps(_mm256_permute2f128_ps(low, high, 0x20), gains)));
    _mm256_storeu_ps(o + 8,
                     _mm256_add_ps(_mm256_loadu_ps(o + 8), _mm256_mul_ps(_mm256_permute2f128_ps(low, high, 0x31), gains)));
    first = _mm256_add_epi64(first, stride);
    second = _mm256_add_epi64(second, stride);
  }
  pos += static_cast<Position>(i) * step;
  return mixSteadySse2(data, pos, step, out + 2 * i, frames - i, g);
}

bool hasAvx2() {
  static const bool supported = __builtin_cpu_supports("avx2");
  return supported;
}

// Mixes `frames` frames at constant gains from position `pos` moving by `step` (negative
// backwards). Returns the position after the last frame. Wide: inside the AVX2 copy of
// the voice mixer, so no 256-bit code meets legacy SSE code on the way.
template <bool kWide>
Position mixSteady(const std::int16_t* data, Position pos, Position step, float* out,
                   std::uint32_t frames, Gains g) {
  constexpr std::uint32_t kWideEnough = 16;  // shorter runs do not repay the set-up
  if constexpr (kWide) {
    if (frames >= kWideEnough) return mixSteadyAvx2(data, pos, step, out, frames, g);
  }
  return mixSteadySse2(data, pos, step, out, frames, g);
}
#else
// Mixes `frames` frames at constant gains from position `pos` moving by `step` (negative
// backwards), two frames per pass. Returns the position after the last frame.
template <bool kWide>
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
#endif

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
      // Usually less than one loop past the end: no division then.
      if (pos >= end) pos = pos - end < end - start ? pos - (end - start) : start + (pos - end) % (end - start);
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


// A silent voice (no gain, no ramp) playing forwards only moves: its position after all
// the frames is found at once instead of boundary by boundary. Every wrap of a forward
// loop subtracts exactly the loop length, so the result is the one position of the
// loop congruent to the unwrapped one: the same as stepping. False when the voice does
// not qualify (ping-pong, backwards, past its loop end).
bool skipSilently(Voice& v, const XmSample& s, Position& pos, Position stepSize, std::uint32_t frames) {
  setUpRamp(v);
  if (v.rampFramesLeft != 0 || v.targetGainFirst != 0 || v.targetGainSecond != 0) return false;
  if (v.direction == Backwards || (s.loopMode != LoopForward && s.loopMode != LoopNone && s.loopMode != 0)) return false;
  if ((pos >> 32) > s.loopEnd()) return false;
  const Position start = Position{s.loopStart} << 32;
  const Position end = Position{s.loopEnd()} << 32;
  const Position after = pos + stepSize * frames;
  if (after < end) {
    pos = after;
  } else if (s.loopMode == LoopForward) {
    pos = start + (after - end) % (end - start);
  } else {
    v.voiceSample = nullptr;
    pos = 0;
  }
  return true;
}

template <bool kWide>
inline void mixVoiceWith(Voice& v, float* buffer, std::uint32_t frames) {
  const XmSample& s = *v.voiceSample;
  Position pos = (Position{v.posInt} << 32) | v.posFrac;
  const Position stepSize = (Position{v.stepInt} << 32) | v.stepFrac;
  if (skipSilently(v, s, pos, stepSize, frames)) frames = 0;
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
      pos = mixSteady<kWide>(s.data.data(), pos, step, buffer, n, g);
    }
    buffer += 2 * n;
    frames -= n;
    if (rampShortened) continue;
    if (reached && !passBoundary(v, s, pos)) break;
  }
  v.posInt = static_cast<std::uint32_t>(static_cast<std::uint64_t>(pos) >> 32);
  v.posFrac = static_cast<std::uint32_t>(pos);
}

#if defined(__x86_64__)
// The whole voice mixer compiled for AVX2, everything inlined into it.
__attribute__((target("avx2"), flatten)) void mixVoiceAvx2(Voice& v, float* buffer, std::uint32_t frames) {
  mixVoiceWith<true>(v, buffer, frames);
}
#endif

}  // namespace

void mixVoice(Voice& v, float* buffer, std::uint32_t frames) {
#if defined(__x86_64__)
  if (hasAvx2()) {
    mixVoiceAvx2(v, buffer, frames);
    return;
  }
#endif
  mixVoiceWith<false>(v, buffer, frames);
}

void mixVoices(std::span<Voice> voices, float* buffer, std::uint32_t frames) {
  const std::size_t count = std::min<std::size_t>(voices.size(), kMixedVoices);
  for (std::size_t i = 0; i < count; ++i) {
    if (voices[i].voiceSample != nullptr) mixVoice(voices[i], buffer, frames);
  }
}

}  // namespace pilezo2::audio
