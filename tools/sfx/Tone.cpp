/*
 * Builds effect sounds additively in one float buffer. addTone and addNoise each grow the shared
 * Signal to cover their span and sum into it, so parts may overlap and be added in any order.
 * toPcm16 runs last, scaling the whole mix to a chosen peak before the 16-bit conversion. Both
 * generators shape their span with the same envelope: an attack ramp, an exponential decay and a
 * short linear release at the span's end.
 */
#include "tools/sfx/Tone.h"

#include <algorithm>
#include <cmath>

#include "tools/sfx/WavFile.h"

namespace pilezo2::sfx {
namespace {

constexpr double kTwoPi = 6.283185307179586;
// Every tone ends with a short linear fade so a cut decay never clicks.
constexpr double kReleaseSeconds = 0.012;
constexpr double kEndFadeSeconds = 0.005;

std::size_t toFrames(double seconds) {
  // Rounds to the nearest frame, so 0.12 s gives 5292 frames at 44100 Hz.
  return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

void ensureLength(Signal& signal, std::size_t frames) {
  // The buffer only ever grows, so a shorter later part keeps the frames written by earlier ones;
  // new frames start at zero so that summing into them works.
  if (signal.size() < frames) signal.resize(frames, 0.0f);
}

double envelopeAt(double t, double seconds, double attack, double decay) {
  // A linear ramp up to 1 over the attack; a zero attack starts at full level.
  const double rise = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
  const double fall = std::exp(-t / decay);
  // Stays 1 until the last 12 ms, then falls to 0 at the end of the span: with seconds 0.22 and t
  // 0.216 it gives 0.004 / 0.012 ≈ 0.33.
  const double release = std::clamp((seconds - t) / kReleaseSeconds, 0.0, 1.0);
  return rise * fall * release;
}

// Park-Miller style generator: fixed seeds keep the files identical from run to run.
float nextNoise(std::uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  // The state wraps modulo 2^32; read as signed and divided by 2^31, it lands in -1..1.
  return static_cast<float>(static_cast<std::int32_t>(state)) / 2147483648.0f;
}

}  // namespace

// Note 76 gives 440 × 2^(7/12) ≈ 659.3 Hz.
double noteFrequency(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

void addTone(Signal& signal, double startSeconds, double seconds, const ToneSpec& spec) {
  const std::size_t first = toFrames(startSeconds);
  const std::size_t count = toFrames(seconds);
  ensureLength(signal, first + count);
  // Rate chosen so that startHz × exp(glide × seconds) equals endHz; for the lock thud, 160 to 70
  // Hz over 0.12 s gives ln(0.4375) / 0.12 ≈ -6.89 per second, and equal frequencies give 0.
  const double glide = std::log(spec.endHz / spec.startHz) / seconds;
  double phase = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // A pitch ratio swinging around 1: 8 cents gives 2^(8/1200) ≈ 1.0046 at its peak.
    const double vibrato =
        std::pow(2.0, spec.vibratoCents / 1200.0 * std::sin(kTwoPi * spec.vibratoHz * t));
    // The phase is summed frame by frame instead of computed as frequency × t, so gliding and
    // vibrato pitch stay continuous without jumps.
    phase += kTwoPi * spec.startHz * std::exp(glide * t) * vibrato / kSampleRate;
    double value = 0.0;
    for (std::size_t h = 0; h < spec.partials.size(); ++h)
      value += spec.partials[h] * std::sin(phase * static_cast<double>(h + 1));
    const double gain = spec.amplitude * envelopeAt(t, seconds, spec.attackSeconds, spec.decaySeconds);
    signal[first + i] += static_cast<float>(value * gain);
  }
}

void addNoise(Signal& signal, double startSeconds, double seconds, double amplitude,
              double decaySeconds, double brightness, std::uint32_t seed) {
  const std::size_t first = toFrames(startSeconds);
  const std::size_t count = toFrames(seconds);
  ensureLength(signal, first + count);
  std::uint32_t state = seed;
  float smoothed = 0.0f;
  // One-pole low-pass: alpha 1 passes the raw noise and smaller values smooth it; the lower bound
  // of 0.01 keeps the filter from freezing.
  const auto alpha = static_cast<float>(std::clamp(brightness, 0.01, 1.0));
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    smoothed += alpha * (nextNoise(state) - smoothed);
    // The attack is fixed at 1 ms; the envelope time starts at this burst's own start.
    const double gain = amplitude * envelopeAt(t, seconds, 0.001, decaySeconds);
    signal[first + i] += static_cast<float>(smoothed * gain);
  }
}

std::vector<std::int16_t> toPcm16(const Signal& signal, double peak) {
  float largest = 0.0f;
  for (float v : signal) largest = std::max(largest, std::fabs(v));
  // A silent signal gets scale 0, giving all-zero output with no division by zero; a loudest
  // sample of 2.0 with peak 0.5 gives 8191.75.
  const double scale = largest > 0.0f ? peak * 32767.0 / largest : 0.0;
  // 0.005 s is 220.5 frames, rounded to 221; a shorter signal fades over its whole length.
  const std::size_t fade = std::min(signal.size(), toFrames(kEndFadeSeconds));
  std::vector<std::int16_t> out(signal.size());
  for (std::size_t i = 0; i < signal.size(); ++i) {
    double value = signal[i] * scale;
    const std::size_t fromEnd = signal.size() - i;
    // fromEnd runs from fade down to 1, so the factor goes from (fade-1)/fade to exactly 0 on the
    // last sample.
    if (fromEnd <= fade) value *= static_cast<double>(fromEnd - 1) / static_cast<double>(fade);
    // The symmetric clamp means -32768 is never produced.
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(value, -32767.0, 32767.0)));
  }
  return out;
}

}  // namespace pilezo2::sfx
