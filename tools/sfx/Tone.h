#pragma once
// Small additive synthesis kit for the effects: partials with a glide, a soft attack and
// an exponential decay, filtered noise bursts, and the final 16-bit conversion.
#include <cstdint>
#include <vector>

namespace pilezo2::sfx {

using Signal = std::vector<float>;

// Equal temperament, A4 (note 69) = 440 Hz.
double noteFrequency(int midiNote);

struct ToneSpec {
  double startHz = 440.0;
  double endHz = 440.0;        // reached at the end of the tone, exponential glide
  double amplitude = 0.5;
  double attackSeconds = 0.004; // a few milliseconds: no click, still a crisp onset
  double decaySeconds = 0.2;    // time constant of the exponential fall
  double vibratoHz = 0.0;
  double vibratoCents = 0.0;
  std::vector<double> partials{1.0};  // weight of harmonic 1, 2, 3...
};

// Adds a tone starting at `startSeconds` for `seconds` into `signal` (grown as needed).
void addTone(Signal& signal, double startSeconds, double seconds, const ToneSpec& spec);

// Adds a burst of low-passed white noise; `brightness` 0..1 sets the one-pole cut-off.
void addNoise(Signal& signal, double startSeconds, double seconds, double amplitude,
              double decaySeconds, double brightness, std::uint32_t seed);

// Scales the signal so its largest magnitude is `peak` (0..1 of full scale), fades the
// last milliseconds to zero and converts it to 16-bit samples.
std::vector<std::int16_t> toPcm16(const Signal& signal, double peak);

}  // namespace pilezo2::sfx
