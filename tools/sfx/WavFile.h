#pragma once
// Writes 16-bit PCM WAV files: the format the game's effect player reads.
#include <cstdint>
#include <string>
#include <vector>

namespace pilezo2::sfx {

inline constexpr int kSampleRate = 44100;

// One channel, `kSampleRate` frames per second; returns false when the file cannot be written.
bool writeMonoWav(const std::string& path, const std::vector<std::int16_t>& samples);

// The bytes of such a file, header included (little-endian, 44-byte canonical header).
std::vector<std::uint8_t> encodeMonoWav(const std::vector<std::int16_t>& samples);

}  // namespace pilezo2::sfx
