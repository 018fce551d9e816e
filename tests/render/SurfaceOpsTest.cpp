/*
 * Checks the pixel-level drawing helpers and the two colour layouts: a bevelled square drawn over
 * a filled surface, a rectangle copied out of a larger surface, and the byte order of pixels
 * against drawing colours.
 */
#include <gtest/gtest.h>

#include "render/Colour.h"
#include "render/SurfaceOps.h"

namespace pilezo2 {
namespace {

TEST(SurfaceOps, BevelCellWritesEveryPixelOfTheSquare) {
  for (int n : {6, 8, 20}) {
    Surface s(n + 4, n + 4);
    std::fill_n(s.pixels(), s.pixelCount(), 0x111111u);
    const Pixel face = 0x8080FF;
    // The square starts at column 2, row 1. The loops below check that every pixel inside it is
    // written and every pixel around it keeps the 0x111111 fill.
    drawBevelCell(s, 2, 1, n, face);
    for (int y = 0; y < s.height(); ++y) {
      for (int x = 0; x < s.width(); ++x) {
        Pixel expected = 0x111111;
        const int cx = x - 2, cy = y - 1;
        if (cx >= 0 && cy >= 0 && cx < n && cy < n) {
          // Rows win over columns: the top row is all light and the bottom row all shade, corners
          // included, and the side columns cover only the rows between.
          if (cy == 0) expected = 0xFFFFFF;
          else if (cy == n - 1) expected = 0x7F7F7F;
          else if (cx == 0) expected = 0xFFFFFF;
          else if (cx == n - 1) expected = 0x7F7F7F;
          else expected = face;
        }
        ASSERT_EQ(s.at(x, y), expected) << "n=" << n << " at " << x << "," << y;
      }
    }
    // The top-right corner is light, the bottom-left dark.
    EXPECT_EQ(s.at(2 + n - 1, 1), kPixelWhite);
    EXPECT_EQ(s.at(2, 1 + n - 1), kPixelBevelShade);
  }
}

TEST(SurfaceOps, CopyRegionCopiesRowsIntoTheDestinationTopLeft) {
  Surface source(10, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) source.row(y)[x] = Pixel(y * 100 + x);
  Surface destination(3, 2);
  copyRegion(destination, source, 4, 5, 3, 2);
  EXPECT_EQ(destination.at(0, 0), 504u);
  EXPECT_EQ(destination.at(2, 0), 506u);
  EXPECT_EQ(destination.at(0, 1), 604u);
  EXPECT_EQ(destination.at(2, 1), 606u);
}

TEST(Colour, OneNumberTwoLayouts) {
  EXPECT_EQ(pixelFromRgb(255, 0, 0), 0xFF0000u);
  // A pixel keeps red in the high byte, while a drawing colour keeps it in the low byte.
  EXPECT_EQ(colorRefFromRgb(255, 0, 0), 0x0000FFu);
  EXPECT_EQ(kColourPaleRose, 0x8F8FC0u);
  EXPECT_EQ(kColourTargetFrame, 0x7F7FFFu);
  // 0xFF0000 is red as a pixel and blue as a drawing colour.
  EXPECT_EQ(colorRefBlue(0xFF0000), 255);
}

}  // namespace
}  // namespace pilezo2
