#include "audio/player/Waveforms.h"

#include <cmath>

namespace pilezo2::audio {
namespace {

constexpr double kVibratoAngle = 0.049087375;  // a little below pi / 64
constexpr float kAutoVibratoAngle = 0.024543688f;  // a little below pi / 128
constexpr int kSquare = 255;

int sineAmplitude(int position) {
  return static_cast<int>(256.0 * std::fabs(std::sin(2.0 * kVibratoAngle * position)));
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
      return static_cast<int>(64.0 * std::sin(static_cast<double>(kAutoVibratoAngle) * position));
    case 1: return position < 128 ? 64 : -64;
    case 2: return (128 - ((position + 128) % 256)) >> 1;
    case 3: return (128 - ((384 - position) % 256)) >> 1;
    default: return 0;
  }
}

}  // namespace pilezo2::audio
