/*
 * Tests pieceArea, which takes a piece's previous and current cells and returns the rectangle of
 * the well surface to copy, its screen position, or a flag asking for the whole well. Row r maps
 * to y 20·(r−2) and column c to x 20·(c−1), so rows 0 and 1 are hidden.
 */
#include <gtest/gtest.h>

#include "render/PieceArea.h"

namespace pilezo2 {
namespace {

PieceCells square(int row, int column) {
  return {Cell{row, column}, Cell{row, column + 1}, Cell{row + 1, column}, Cell{row + 1, column + 1}};
}

TEST(PieceArea, TurningIPieceCoversFourByFour) {
  const PieceCells lying = {Cell{6, 4}, Cell{6, 3}, Cell{6, 5}, Cell{6, 6}};
  const PieceCells standing = {Cell{6, 4}, Cell{5, 4}, Cell{7, 4}, Cell{8, 4}};
  const PieceArea area = pieceArea(lying, standing);
  EXPECT_FALSE(area.wholeWell);
  // Rows 5..8 and columns 3..6 give y 60, x 40 and 80 by 80 pixels; on screen that is 121+40 = 161
  // and 4+60 = 64.
  EXPECT_EQ(area.source, (Rect{40, 60, 80, 80}));
  EXPECT_EQ(area.screenX, 161);
  EXPECT_EQ(area.screenY, 64);
}

TEST(PieceArea, EntirelyHiddenPieceCopiesNothing) {
  // Both squares lie in the hidden rows 0..1, so nothing is copied.
  const PieceArea area = pieceArea(square(0, 4), square(0, 4));
  EXPECT_EQ(area.source.h, 0);
}

TEST(PieceArea, BottomRowWithoutColumnZeroIsARectangle) {
  const PieceArea area = pieceArea(square(20, 2), square(20, 3));
  EXPECT_FALSE(area.wholeWell);
  // Rows 20..21 give y 360, height 40; columns 2..4 give x 20, width 60.
  EXPECT_EQ(area.source, (Rect{20, 360, 60, 40}));
}

}  // namespace
}  // namespace pilezo2
