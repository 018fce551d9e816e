#pragma once
// Pixel copies and the bevelled square, over surfaces only.
#include "render/Surface.h"

namespace pilezo2 {

void clearSurface(Surface& surface);
// Copies the w x h region of `source` at (x, y) to the top-left of `destination`.
void copyRegion(Surface& destination, const Surface& source, int x, int y, int w, int h);
// Copies the w x h region of `source` at (sx, sy) to `destination` at (dx, dy).
void copyRect(Surface& destination, int dx, int dy, const Surface& source, int sx, int sy, int w,
              int h);
// An n x n square: top row white, bottom row grey, left column white, right column grey,
// the face colour inside.
void drawBevelCell(Surface& surface, int x, int y, int n, Pixel face);
// The border of an n x n square, `thickness` pixels wide, in one colour; the inside is left.
void drawSquareOutline(Surface& surface, int x, int y, int n, int thickness, Pixel colour);

}  // namespace pilezo2
