#pragma once
// GIF-flavoured LZW: variable-width codes packed least significant bit first, a clear code
// first, a clear code again whenever the string table is full, an end code last.
#include <cstdint>
#include <span>
#include <vector>

namespace pilezo2::gif {

inline constexpr int kMaxCodeBits = 12;
inline constexpr int kTableSize = 1 << kMaxCodeBits;

// minCodeSize is the GIF "LZW minimum code size" (2..8); every index must be below
// 2^minCodeSize. Returns the packed code stream, not yet cut into sub-blocks.
std::vector<std::uint8_t> lzwEncode(std::span<const std::uint8_t> indices, int minCodeSize);

}  // namespace pilezo2::gif
