#include "audio/player/Waveforms.h"

#include <array>
#include <cmath>

namespace pilezo2::audio {
namespace {

constexpr double kVibratoAngle = 0.049087375;  // a little below pi / 64
constexpr float kAutoVibratoAngle = 0.024543688f;  // a little below pi / 128
constexpr int kSquare = 255;

int computeSineAmplitude(int position) {
  return static_cast<int>(256.0 * std::fabs(std::sin(2.0 * kVibratoAngle * position)));
}

int computeAutoVibratoSine(int position) {
  return static_cast<int>(64.0 * std::sin(static_cast<double>(kAutoVibratoAngle) * position));
}

// sin() on every tick of every channel cost more than mixing in some modules: the waves
// are tabulated once from the very same expressions, so the values are the same.
constexpr int kWavePositions = 64;   // vibrato and tremolo positions -32..31
constexpr int kAutoPositions = 256;  // auto-vibrato positions 0..255

struct SineTables {
  std::array<int, kWavePositions> wave{};
  std::array<int, kAutoPositions> autoVibrato{};
  SineTables() {
    for (int p = 0; p < kWavePositions; ++p) wave[static_cast<std::size_t>(p)] = computeSineAmplitude(p - 32);
    for (int p = 0; p < kAutoPositions; ++p) autoVibrato[static_cast<std::size_t>(p)] = computeAutoVibratoSine(p);
  }
};

const SineTables& sineTables() {
  static const SineTables tables;
  return tables;
}

int sineAmplitude(int position) {
  if (position < -32 || position >= 32) return computeSineAmplitude(position);
  return sineTables().wave[static_cast<std::size_t>(position + 32)];
}

int rampAmplitude(int position) { return position >= 0 ? 8 * position : -1 - 8 * position; }

}  // namespace

int vibratoAmplitude(int wave, int position) {
  switch (wave & 3) {
    case 0: return sineAmplitude(position);
    case 1: return rampAmplitude(position);
    default: return kSquare;
  }
}

// As FastTracker 2 computes it: waves 2 and 3 are squares, and the ramp takes its slope
// from the tremolo position but its sign from the vibrato position.
int tremoloAmplitude(int wave, int position, int vibratoPosition) {
  switch (wave & 3) {
    case 0: return sineAmplitude(position);
    case 1: {
      const int ramp = 8 * (position & 31);
      return vibratoPosition >= 0 ? ramp : kSquare - ramp;
    }
    default: return kSquare;
  }
}

int autoVibratoAmplitude(int type, int position) {
  switch (type) {
    case 0:
      if (position < 0 || position >= kAutoPositions) return computeAutoVibratoSine(position);
      return sineTables().autoVibrato[static_cast<std::size_t>(position)];
    case 1: return position < 128 ? 64 : -64;
    case 2: return (128 - ((position + 128) % 256)) >> 1;
    case 3: return (128 - ((384 - position) % 256)) >> 1;
    default: return 0;
  }
}

}  // namespace pilezo2::audio
