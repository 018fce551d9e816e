#pragma once
// Amplitudes of the vibrato, tremolo and auto-vibrato waves. Computed with sin() on every
// call, with the exact constants, so results match the reference player bit for bit.
#include <cstdint>

namespace pilezo2::audio {

// Positions -32..31. Wave 0 sine (|sin|, 0..255), 1 ramp, 2 and 3 square (255).
int vibratoAmplitude(int wave, int position);
// Wave 0 sine, 1 ramp (its direction set by the vibrato position), 2 and 3 square.
int tremoloAmplitude(int wave, int position, int vibratoPosition);
// Positions 0..255. Type 0 sine (-63..63), 1 square, 2 and 3 ramps, 4 and above 0.
int autoVibratoAmplitude(int type, int position);

}  // namespace pilezo2::audio
