/*
 * Synthesizes sample data as doubles and converts it to 16-bit PCM with scaleToPeak, which sets
 * the largest magnitude to peak * 32767. Pitched waves are sums of sine harmonics over one
 * 256-sample cycle, or over several cycles for the chorus loop. Drums are rendered at kDrumRate
 * from sine sweeps and filtered noise from a fixed-seed generator, each with an exponential decay
 * and a short linear fade at the end.
 */
#include "tools/compose/Waveforms.h"

#include <algorithm>
#include <cmath>

namespace pilezo2::compose {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2.0 * kPi;

Pcm scaleToPeak(const std::vector<double>& wave, double peak) {
  double largest = 0.0;
  for (double v : wave) largest = std::max(largest, std::fabs(v));
  // An all-zero wave stays zero instead of dividing by zero. Example: peak 0.9 and largest 2.0
  // give a scale of 0.9 * 32767 / 2 ≈ 14745.
  const double scale = largest > 0.0 ? peak * 32767.0 / largest : 0.0;
  Pcm out(wave.size());
  for (std::size_t i = 0; i < wave.size(); ++i)
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(wave[i] * scale, -32767.0, 32767.0)));
  return out;
}

double harmonicSum(const std::vector<double>& harmonics, double phase) {
  double value = 0.0;
  for (std::size_t h = 0; h < harmonics.size(); ++h)
    value += harmonics[h] * std::sin(phase * static_cast<double>(h + 1));
  return value;
}

// A fixed-seed linear congruential generator keeps every build of the module identical.
double nextNoise(std::uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  // Reading the state as signed and dividing by 2^31 gives a value in [-1, 1).
  return static_cast<double>(static_cast<std::int32_t>(state)) / 2147483648.0;
}

std::size_t drumFrames(double seconds) { return static_cast<std::size_t>(seconds * kDrumRate); }

}  // namespace

std::vector<double> pulseHarmonics(double duty, int count, double rolloff) {
  std::vector<double> weights;
  for (int h = 1; h <= count; ++h)
    weights.push_back(2.0 / (h * kPi) * std::sin(kPi * h * duty) * std::pow(rolloff, h - 1));
  return weights;
}

std::vector<double> sawHarmonics(int count, double rolloff) {
  std::vector<double> weights;
  // A sawtooth's 1/h weights, damped by the rolloff. With rolloff 0.8, harmonic 3 weighs (1/3) *
  // 0.64 ≈ 0.21.
  for (int h = 1; h <= count; ++h) weights.push_back(1.0 / h * std::pow(rolloff, h - 1));
  return weights;
}

Pcm singleCycle(const std::vector<double>& harmonics, double peak) {
  std::vector<double> wave(kCycleLength);
  for (int i = 0; i < kCycleLength; ++i)
    wave[i] = harmonicSum(harmonics, kTwoPi * i / kCycleLength);
  return scaleToPeak(wave, peak);
}

Pcm chorusLoop(const std::vector<double>& harmonics, int cycles, double peak) {
  const int length = kCycleLength * cycles;
  std::vector<double> wave(static_cast<std::size_t>(length));
  // The three copies start at different phases so their sum never lines up into a spike.
  constexpr double kOffsets[3] = {0.0, 2.1, 4.2};
  for (int i = 0; i < length; ++i) {
    const double position = static_cast<double>(i) / length;
    double value = 0.0;
    for (int copy = 0; copy < 3; ++copy)
      value += harmonicSum(harmonics, kTwoPi * (cycles - 1 + copy) * position + kOffsets[copy]);
    wave[static_cast<std::size_t>(i)] = value;
  }
  return scaleToPeak(wave, peak);
}

Pcm kickDrum() {
  // A sine falling from 150 Hz to 45 Hz, with a short soft click on top.
  constexpr double kSeconds = 0.32, kStartHz = 150.0, kEndHz = 45.0, kSweepTime = 0.06;
  std::vector<double> wave(drumFrames(kSeconds));
  double phase = 0.0;
  std::uint32_t state = 0x4B1C4u;
  double smoothed = 0.0;
  for (std::size_t i = 0; i < wave.size(); ++i) {
    const double t = static_cast<double>(i) / kDrumRate;
    // The pitch falls from 150 Hz toward 45 Hz with a 60 ms time constant. At t = 0.06 it is about
    // 45 + 105 / e ≈ 84 Hz.
    const double hz = kEndHz + (kStartHz - kEndHz) * std::exp(-t / kSweepTime);
    // The phase is accumulated instead of computed as sin(2π · hz · t), so the changing frequency
    // causes no jumps in the wave.
    phase += kTwoPi * hz / kDrumRate;
    // A one-pole low-pass of the noise softens the click.
    smoothed += 0.2 * (nextNoise(state) - smoothed);
    const double body = std::sin(phase) * std::exp(-t / 0.11);
    const double click = smoothed * std::exp(-t / 0.004) * 0.6;
    // Linear fade over the last 20 ms: 1 before that, 0 at the very end, so the sample stops
    // without a pop.
    const double tail = std::min(1.0, (kSeconds - t) / 0.02);
    wave[i] = (body + click) * tail;
  }
  return scaleToPeak(wave, 0.95);
}

Pcm snareDrum() {
  // A 190 Hz body under band-limited noise: soft enough to repeat for a whole session.
  constexpr double kSeconds = 0.22;
  std::vector<double> wave(drumFrames(kSeconds));
  std::uint32_t state = 0x5A4E7u;
  double low = 0.0, lower = 0.0, phase = 0.0;
  for (std::size_t i = 0; i < wave.size(); ++i) {
    const double t = static_cast<double>(i) / kDrumRate;
    const double noise = nextNoise(state);
    // The difference of a fast and a slow low-pass keeps a band of the noise.
    low += 0.45 * (noise - low);
    lower += 0.05 * (noise - lower);
    // The body glides from 190 Hz down to 150 Hz over the length of the sound.
    phase += kTwoPi * (190.0 - 40.0 * t / kSeconds) / kDrumRate;
    const double body = std::sin(phase) * std::exp(-t / 0.05);
    const double rattle = (low - lower) * 1.6 * std::exp(-t / 0.07);
    const double tail = std::min(1.0, (kSeconds - t) / 0.02);
    wave[i] = (0.7 * body + rattle) * tail;
  }
  return scaleToPeak(wave, 0.9);
}

Pcm hiHat(double decaySeconds, std::uint32_t seed) {
  // The length is five decay constants, by which point exp(-5) ≈ 0.007 of the level remains.
  const double seconds = decaySeconds * 5.0;
  std::vector<double> wave(drumFrames(seconds));
  std::uint32_t state = seed;
  double low = 0.0, lower = 0.0;
  for (std::size_t i = 0; i < wave.size(); ++i) {
    const double t = static_cast<double>(i) / kDrumRate;
    const double noise = nextNoise(state);
    // High-passed and gently low-passed noise: bright, without the fizz of raw white noise.
    low += 0.7 * (noise - low);
    lower += 0.12 * (noise - lower);
    // A 0.8 ms rise keeps the first sample from clicking.
    const double rise = std::min(1.0, t / 0.0008);
    const double tail = std::min(1.0, (seconds - t) / 0.01);
    wave[i] = (low - lower) * std::exp(-t / decaySeconds) * rise * tail;
  }
  return scaleToPeak(wave, 0.8);
}

}  // namespace pilezo2::compose
