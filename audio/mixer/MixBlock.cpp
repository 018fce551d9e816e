#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "audio/mixer/MixVoices.h"
#include "audio/mixer/PlaybackState.h"

namespace pilezo2::audio {
namespace {

constexpr float kHighestSample = 32767.0f;
constexpr float kLowestSample = -32768.0f;
// 1.5 * 2^23: for any |v| below 2^22, v + kRoundingBias lands where one unit is the float
// step, so the addition itself rounds v to the nearest integer (ties to even, the default
// rounding mode), and subtracting it back is exact. Unlike nearbyint it is no library
// call, and the loop vectorizes.
constexpr float kRoundingBias = 12582912.0f;

float clampToSample(float v) { return std::clamp(v, kLowestSample, kHighestSample); }

// Clamp rather than wrap; clamping first gives the same result as rounding first.
void convertBlock(const float* mixed, std::int16_t* out) {
  std::uint32_t i = 0;
#if defined(__SSE2__)
  // Eight values a pass; the mixed values are always finite, where min/max and the
  // clamp above agree.
  const __m128 lowest = _mm_set1_ps(kLowestSample);
  const __m128 highest = _mm_set1_ps(kHighestSample);
  const __m128 bias = _mm_set1_ps(kRoundingBias);
  auto round4 = [&](const float* at) {
    const __m128 v = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(at), lowest), highest);
    return _mm_cvttps_epi32(_mm_sub_ps(_mm_add_ps(v, bias), bias));
  };
  for (; i + 8 <= kBlockFrames * kOutputChannels; i += 8) {
    const __m128i packed = _mm_packs_epi32(round4(mixed + i), round4(mixed + i + 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), packed);
  }
#endif
  for (; i < kBlockFrames * kOutputChannels; ++i) {
    out[i] = static_cast<std::int16_t>((clampToSample(mixed[i]) + kRoundingBias) - kRoundingBias);
  }
}

}  // namespace

void preparePlayback(PlaybackState& st, XmModule& m, std::int32_t volume) {
  st.outputPaused.store(false);
  resetSequencer(st.sequencer, m, volume);
  st.playingModule = &m;
  st.ring.assign(static_cast<std::size_t>(kRingFrames) * kOutputChannels, 0);
  st.fillBlock = 0;
}

void mixBlock(PlaybackState& st) {
  float* buffer = st.mixBuffer.data();
  std::fill(st.mixBuffer.begin(), st.mixBuffer.end(), 0.0f);
  XmModule* m = st.playingModule;
  if (m != nullptr) {
    std::uint32_t left = m->samplesLeftInTick;
    std::uint32_t done = 0;
    while (done < kBlockFrames) {
      if (left == 0) {
        playTick(st.sequencer);
        left = m->samplesPerTick;  // read after the tick: a tempo change applies to its own tick
      }
      const std::uint32_t n = std::min(left, kBlockFrames - done);
      mixVoices(st.sequencer.voices, buffer + 2 * done, n);
      done += n;
      left -= n;
    }
    m->samplesLeftInTick = left;
  }
  if (st.ring.size() >= static_cast<std::size_t>(kRingFrames) * kOutputChannels) {
    convertBlock(buffer, st.ring.data() + static_cast<std::size_t>(st.fillBlock) * kBlockFrames * kOutputChannels);
  }
  st.fillBlock = (st.fillBlock + 1) % kRingBlocks;
  st.blocksMixed.fetch_add(1, std::memory_order_release);
}

const std::int16_t* ringBlock(const PlaybackState& st, std::uint32_t block) {
  return st.ring.data() + static_cast<std::size_t>(block % kRingBlocks) * kBlockFrames * kOutputChannels;
}

}  // namespace pilezo2::audio
