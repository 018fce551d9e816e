#pragma once
// Sample data for the instruments, synthesized in code: band-limited single cycles for
// the pitched instruments and decaying noise and sine sweeps for the drums.
#include <cstdint>
#include <vector>

namespace pilezo2::compose {

using Pcm = std::vector<std::int16_t>;

// One cycle of a pitched instrument is this many samples. With relative note +36 the
// player reads it 8 x 8363 times a second at C4, so C4 sounds at 261 Hz.
inline constexpr int kCycleLength = 256;
inline constexpr int kPitchedRelativeNote = 36;
// Drums are synthesized at 4 x 8363 Hz and triggered at C4 with relative note +24,
// which plays them back at exactly that rate.
inline constexpr int kDrumRate = 4 * 8363;
inline constexpr int kDrumRelativeNote = 24;

// Harmonic weights (index 0 is the fundamental).
std::vector<double> pulseHarmonics(double duty, int count, double rolloff);
std::vector<double> sawHarmonics(int count, double rolloff);

// One cycle of kCycleLength samples from harmonic weights, scaled to `peak` of full scale.
Pcm singleCycle(const std::vector<double>& harmonics, double peak);
// kCycleLength x cycles samples holding three copies of the wave at cycles - 1, cycles and
// cycles + 1 periods: a loop that beats gently like a chorus and still joins seamlessly.
Pcm chorusLoop(const std::vector<double>& harmonics, int cycles, double peak);

Pcm kickDrum();
Pcm snareDrum();
Pcm hiHat(double decaySeconds, std::uint32_t seed);

}  // namespace pilezo2::compose
