/*
 * Tests quantize and expand on pictures that have more colours than a palette can hold, and checks
 * the byte layout of encodePng for a single pixel. darkGradient provides the test picture,
 * maxError measures the worst per-channel difference between two pictures, and blockAverageError
 * measures how far 8x8 block averages differ, which is where dithering should help. Every
 * comparison assumes both pictures have the same size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "tools/gif/PngWriter.h"
#include "tools/gif/Quantizer.h"

namespace pilezo2::gif {
namespace {

// A smooth, dark, many-coloured picture like the backgrounds: far more than 256 colours.
Picture darkGradient() {
  Picture p(325, 408);
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      // Red spans 0..59, green 0..39, and blue 20..109, since (324 + 407) * 90 / 733 truncates to
      // 89.
      const Rgb c{static_cast<std::uint8_t>(x * 60 / 325), static_cast<std::uint8_t>(y * 40 / 408),
                  static_cast<std::uint8_t>(20 + (x + y) * 90 / 733)};
      p.at(x, y) = packPixel(c);
    }
  }
  return p;
}

int channelError(std::uint32_t a, std::uint32_t b, int shift) {
  // shift 16, 8 or 0 selects red, green or blue in 0x00RRGGBB.
  return std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
}

int maxError(const Picture& a, const Picture& b) {
  int worst = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    for (int shift : {0, 8, 16}) worst = std::max(worst, channelError(a.pixels[i], b.pixels[i], shift));
  }
  return worst;
}

// Mean error of 8x8 block averages: what the eye sees from playing distance.
double blockAverageError(const Picture& a, const Picture& b) {
  double total = 0;
  int blocks = 0;
  // Only whole blocks count: 325 / 8 gives 40 block columns, so the last 5 pixel columns are
  // skipped, while 408 rows give exactly 51 block rows.
  for (int by = 0; by + 8 <= a.height; by += 8) {
    for (int bx = 0; bx + 8 <= a.width; bx += 8) {
      for (int shift : {0, 8, 16}) {
        double sa = 0, sb = 0;
        for (int y = by; y < by + 8; ++y) {
          for (int x = bx; x < bx + 8; ++x) {
            sa += (a.at(x, y) >> shift) & 0xFF;
            sb += (b.at(x, y) >> shift) & 0xFF;
          }
        }
        // A difference of sums divided by 64 is the difference of the block averages. blocks
        // counts once per channel, so the result is a mean per block and channel.
        total += std::abs(sa - sb) / 64.0;
        ++blocks;
      }
    }
  }
  return total / blocks;
}

TEST(Quantizer, KeepsFewColoursExactly) {
  Picture p(20, 160);
  // Multiples 0..199 of 0x010203 stay below 0x1000000 and are all distinct, even where blue
  // carries into green, so there are exactly 200 colours.
  for (std::size_t i = 0; i < p.pixels.size(); ++i) p.pixels[i] = static_cast<std::uint32_t>((i % 200) * 0x010203);
  const IndexedPicture q = quantize(p, {.ditherLevels = 16.0});
  EXPECT_EQ(q.palette.size(), 200u);
  EXPECT_EQ(expand(q).pixels, p.pixels) << "no dither is applied when every colour fits";
}

TEST(Quantizer, ReducesAGradientWithSmallError) {
  const Picture p = darkGradient();
  std::set<std::uint32_t> distinct(p.pixels.begin(), p.pixels.end());
  ASSERT_GT(distinct.size(), 256u);
  const IndexedPicture q = quantize(p);
  EXPECT_LE(q.palette.size(), 256u);
  // 6 is the largest channel error allowed, out of 255.
  EXPECT_LE(maxError(p, expand(q)), 6);
}

TEST(Quantizer, DitherKeepsLocalAveragesCloser) {
  const Picture p = darkGradient();
  // 16 colours are few enough to make bands on the gradient, and so to give dithering something to
  // improve.
  const QuantizeOptions few{.maxColours = 16};
  const double plain = blockAverageError(p, expand(quantize(p, few)));
  const double dithered = blockAverageError(p, expand(quantize(p, {.maxColours = 16, .ditherLevels = 12.0})));
  EXPECT_LT(dithered, plain);
}

TEST(Quantizer, HonoursTheColourLimit) {
  const Picture p = darkGradient();
  for (int limit : {2, 16, 100}) {
    const IndexedPicture q = quantize(p, {.maxColours = limit});
    EXPECT_LE(static_cast<int>(q.palette.size()), limit);
    // Every index must address an entry in the palette quantize returned.
    for (std::uint8_t i : q.indices) ASSERT_LT(i, q.palette.size());
  }
}

TEST(PngWriter, WritesAValidStoredImage) {
  Picture p(1, 1);
  // Red 0xFF, green 0x80, blue 0x40.
  p.pixels[0] = 0x00FF8040;
  const std::vector<std::uint8_t> png = encodePng(p);
  const std::vector<std::uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  ASSERT_GT(png.size(), 40u);
  EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
  EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
  // IEND is fixed: length 0, type, CRC AE 42 60 82.
  const std::vector<std::uint8_t> iend = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
  // IEND must be the last 12 bytes of the file.
  EXPECT_TRUE(std::equal(iend.begin(), iend.end(), png.end() - 12));
  // The one row: filter byte 0, then red, green, blue, inside a single final stored block.
  const std::vector<std::uint8_t> row = {1, 4, 0, 0xFB, 0xFF, 0, 0xFF, 0x80, 0x40};
  EXPECT_NE(std::search(png.begin(), png.end(), row.begin(), row.end()), png.end());
}

}  // namespace
}  // namespace pilezo2::gif
