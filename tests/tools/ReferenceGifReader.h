#pragma once
// The skin reader's rules, written out plainly for checking our writer before (and
// besides) the game's own reader: fixed offsets, LSB-first codes in sub-blocks, the table
// grown one entry per code and the code width raised when it reaches the next power of two.
#include <cstdint>
#include <vector>

namespace pilezo2::testing {

struct DecodedGif {
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB
  bool sawEndCode = false;
  int clearCodes = 0;
  int maxCodeWidth = 0;
};

DecodedGif readGifLikeTheGame(const std::vector<std::uint8_t>& file, std::size_t pixelCount);

}  // namespace pilezo2::testing
