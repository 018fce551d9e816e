/*
 * Checks that encodeGif's output decodes back to the same pixels, puts every field at the byte
 * offsets the reference reader reads, and refuses inconsistent pictures, and checks the first
 * codes lzwEncode writes. Each round-trip case builds a palette with makePalettePicture, fills the
 * indices in one of four patterns, encodes, decodes with readGifLikeTheGame and compares against
 * expectedPixels. The fills come from a fixed-seed linear congruential generator, so every run
 * encodes the same pictures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/tools/ReferenceGifReader.h"
#include "tools/gif/GifWriter.h"
#include "tools/gif/LzwEncoder.h"

namespace pilezo2::gif {
namespace {

// Deterministic filler for test pictures.
std::uint32_t nextRandom(std::uint32_t& state) {
  // Unsigned arithmetic wraps the state modulo 2^32; only the upper 16 bits are returned.
  state = state * 1103515245u + 12345u;
  return state >> 16;
}

// Entry i is (i, 255 - i, i * 7 truncated to a byte), so entries below 256 differ in red. Every
// index starts at 0, and callers overwrite the ones they need.
IndexedPicture makePalettePicture(int w, int h, int colours) {
  IndexedPicture p{w, h, {}, {}};
  for (int i = 0; i < colours; ++i) {
    p.palette.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                         static_cast<std::uint8_t>(i * 7)});
  }
  // The size_t cast comes before the multiply, so width times height is never computed in int.
  p.indices.assign(static_cast<std::size_t>(w) * h, 0);
  return p;
}

std::vector<std::uint32_t> expectedPixels(const IndexedPicture& p) {
  std::vector<std::uint32_t> out;
  // Each index maps through the palette, so every index must be below the palette size.
  for (std::uint8_t i : p.indices) out.push_back(packPixel(p.palette[i]));
  return out;
}

enum class Fill { Noise, Flat, Stripes, Ramp };

struct RoundTripCase {
  const char* name;
  int width;
  int height;
  int colours;
  Fill fill;
};

// googletest calls this to name a failing case; kFills must stay in the order of the Fill
// enumerators because the enum value indexes it.
void PrintTo(const RoundTripCase& c, std::ostream* os) {
  static const char* const kFills[] = {"noise", "flat", "stripes", "ramp"};
  *os << c.width << "x" << c.height << ", " << c.colours << " colours, " << kFills[static_cast<int>(c.fill)];
}

class GifRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(GifRoundTrip, DecodesBackToTheSamePixels) {
  const RoundTripCase& c = GetParam();
  IndexedPicture p = makePalettePicture(c.width, c.height, c.colours);
  std::uint32_t seed = 42;
  for (std::size_t i = 0; i < p.indices.size(); ++i) {
    switch (c.fill) {
      case Fill::Noise: p.indices[i] = static_cast<std::uint8_t>(nextRandom(seed) % c.colours); break;
      case Fill::Flat: p.indices[i] = static_cast<std::uint8_t>(c.colours - 1); break;
      // Runs of three pixels share an index: in a 2x2 picture with 4 colours, i = 0..3 gives 0, 0,
      // 0, 1.
      case Fill::Stripes: p.indices[i] = static_cast<std::uint8_t>((i / 3) % c.colours); break;
      // Each column gets an index that rises with x: at width 325 with 200 colours, x = 0 gives 0
      // and x = 324 gives 324 * 200 / 325 = 199.
      case Fill::Ramp: p.indices[i] = static_cast<std::uint8_t>((i % c.width) * c.colours / c.width); break;
    }
  }
  const std::vector<std::uint8_t> file = encodeGif(p);
  const testing::DecodedGif decoded = testing::readGifLikeTheGame(file, p.indices.size());
  EXPECT_TRUE(decoded.sawEndCode);
  EXPECT_EQ(decoded.pixels, expectedPixels(p));
  // Only BackgroundSizeFullPalette passes this guard: 100x100 is exactly 10000, not above it, and
  // the other noise cases are smaller.
  if (c.fill == Fill::Noise && c.width * c.height > 10000) {
    // Noise fills the table many times over: the clears and the 12-bit codes were exercised.
    EXPECT_GT(decoded.clearCodes, 2);
    EXPECT_EQ(decoded.maxCodeWidth, kMaxCodeBits);
  }
}

// The lambda names each instance after RoundTripCase::name.
INSTANTIATE_TEST_SUITE_P(
    Pictures, GifRoundTrip,
    ::testing::Values(RoundTripCase{"OnePixel", 1, 1, 1, Fill::Flat},
                      RoundTripCase{"TwoByTwoFourColours", 2, 2, 4, Fill::Stripes},
                      RoundTripCase{"TwoColourNoise", 64, 64, 2, Fill::Noise},
                      RoundTripCase{"FlatRunsGrowLongStrings", 325, 408, 3, Fill::Flat},
                      RoundTripCase{"SixteenColourNoise", 100, 100, 16, Fill::Noise},
                      RoundTripCase{"BackgroundSizeFullPalette", 325, 408, 256, Fill::Noise},
                      RoundTripCase{"BackgroundSizeRamp", 325, 408, 200, Fill::Ramp},
                      RoundTripCase{"TileSheetStripes", 20, 160, 9, Fill::Stripes},
                      RoundTripCase{"OddPaletteSize", 37, 11, 5, Fill::Noise}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GifLayout, FieldsSitWhereTheSkinReaderLooks) {
  IndexedPicture p = makePalettePicture(325, 408, 5);  // padded to 8 entries: N = 2
  p.palette[1] = {255, 0, 0};
  const std::vector<std::uint8_t> file = encodeGif(p);
  // The low three bits of the packed byte at offset 10 give the table size as 2 << n entries: n =
  // 2 means 8 entries, or 24 bytes.
  const int n = file[10] & 7;
  ASSERT_EQ(n, 2);
  const std::size_t tableEnd = kColourTableOffset + 3 * (std::size_t{2} << n);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 6), "GIF89a");
  EXPECT_EQ(file[6] | (file[7] << 8), 325);
  EXPECT_EQ(file[8] | (file[9] << 8), 408);
  // Bit 0x80 of the packed field is the GIF flag for a global colour table.
  EXPECT_TRUE(file[10] & 0x80);
  EXPECT_EQ(file[kColourTableOffset + 3], 255);  // entry 1: (255, 0, 0)
  EXPECT_EQ(file[kColourTableOffset + 4], 0);
  EXPECT_EQ(file[kColourTableOffset + 5], 0);
  // Graphic control extension, then the image descriptor: 18 bytes the reader skips.
  EXPECT_EQ(file[tableEnd], 0x21);
  EXPECT_EQ(file[tableEnd + 1], 0xF9);
  EXPECT_EQ(file[tableEnd + 2], 4);
  EXPECT_EQ(file[tableEnd + 7], 0);
  // Offsets in the image descriptor: 0x2C, left and top (2 bytes each), width at +5, height at +7,
  // packed at +9, then the LZW minimum code size.
  const std::size_t desc = tableEnd + kGraphicControlSize;
  EXPECT_EQ(file[desc], 0x2C);
  EXPECT_EQ(file[desc + 5] | (file[desc + 6] << 8), 325);
  EXPECT_EQ(file[desc + 7] | (file[desc + 8] << 8), 408);
  EXPECT_EQ(file[desc + 9], 0) << "no local table, not interlaced";
  // With 8 entries the indices need bit_width(7) = 3 bits.
  EXPECT_EQ(file[desc + kImageDescriptorSize], 3) << "LZW minimum code size";
  EXPECT_EQ(file.back(), 0x3B);
  EXPECT_EQ(file[file.size() - 2], 0) << "block terminator before the trailer";
}

TEST(GifLayout, SmallPalettesKeepTheMinimumCodeSize) {
  for (int colours : {1, 2, 3, 4, 200, 256}) {
    const IndexedPicture p = makePalettePicture(4, 4, colours);
    const std::vector<std::uint8_t> file = encodeGif(p);
    // The size is read back from the file itself, so the check holds for however
    // colourTableEntries pads the palette.
    const std::size_t entries = std::size_t{2} << (file[10] & 7);
    EXPECT_EQ(entries, static_cast<std::size_t>(colourTableEntries(colours)));
    EXPECT_GE(entries, static_cast<std::size_t>(colours));
    // 31 is 13 header bytes plus 8 graphic control bytes plus 10 descriptor bytes. The minimum
    // code size never drops below 2: with 2 entries, bit_width(1) is 1 and the max raises it to 2;
    // with 256 entries it is bit_width(255) = 8.
    EXPECT_EQ(file[31 + 3 * entries], std::max(2, static_cast<int>(std::bit_width(entries - 1))));
  }
}

// Three rejected shapes: an index equal to the palette size, one index fewer than width times
// height, and an empty palette.
TEST(GifLayout, RefusesInconsistentPictures) {
  IndexedPicture badIndex = makePalettePicture(2, 2, 3);
  badIndex.indices[3] = 3;
  EXPECT_THROW(encodeGif(badIndex), std::invalid_argument);
  IndexedPicture badSize = makePalettePicture(2, 2, 3);
  badSize.indices.pop_back();
  EXPECT_THROW(encodeGif(badSize), std::invalid_argument);
  IndexedPicture noPalette = makePalettePicture(2, 2, 1);
  noPalette.palette.clear();
  EXPECT_THROW(encodeGif(noPalette), std::invalid_argument);
}

TEST(LzwEncoder, StartsWithClearAndEndsWithEnd) {
  // Two pixels of index 1 with M = 2: clear (4), 1, 1, end (5), all 3 bits wide.
  const std::vector<std::uint8_t> indices = {1, 1};
  const std::vector<std::uint8_t> stream = lzwEncode(indices, 2);
  // The four 3-bit codes fill 12 bits, packed LSB first, so the first two bytes read as a
  // little-endian value hold them all. The width stays 3 because the one entry added before the
  // end code does not reach 8.
  const unsigned bits = stream[0] | (stream[1] << 8);
  EXPECT_EQ(bits & 7, 4u);
  EXPECT_EQ((bits >> 3) & 7, 1u);
  EXPECT_EQ((bits >> 6) & 7, 1u);
  EXPECT_EQ((bits >> 9) & 7, 5u);
  // The stream has no sub-block framing: 12 bits round up to exactly two bytes.
  EXPECT_EQ(stream.size(), 2u);
}

}  // namespace
}  // namespace pilezo2::gif
