/*
 * Raw pixel work on surfaces, row by row through Surface::row and with no clipping: every
 * rectangle must lie inside both surfaces.
 */
#include "render/SurfaceOps.h"

#include <algorithm>
#include <cstring>

#include "render/Colour.h"

namespace pilezo2 {

void clearSurface(Surface& surface) { std::fill_n(surface.pixels(), surface.pixelCount(), Pixel{0}); }

void copyRect(Surface& destination, int dx, int dy, const Surface& source, int sx, int sy, int w,
              int h) {
  for (int r = 0; r < h; ++r) {
    std::memcpy(destination.row(dy + r) + dx, source.row(sy + r) + sx, std::size_t(w) * sizeof(Pixel));
  }
}

void copyRegion(Surface& destination, const Surface& source, int x, int y, int w, int h) {
  copyRect(destination, 0, 0, source, x, y, w, h);
}

// The bottom row is drawn last, so the bottom-left corner is grey while the top-right stays white.
void drawBevelCell(Surface& surface, int x, int y, int n, Pixel face) {
  std::fill_n(surface.row(y) + x, n, kPixelWhite);
  for (int r = 1; r < n - 1; ++r) {
    Pixel* p = surface.row(y + r) + x;
    p[0] = kPixelWhite;
    std::fill_n(p + 1, n - 2, face);
    p[n - 1] = kPixelBevelShade;
  }
  std::fill_n(surface.row(y + n - 1) + x, n, kPixelBevelShade);
}

// A thickness of half n or more fills every row, giving a solid square.
void drawSquareOutline(Surface& surface, int x, int y, int n, int thickness, Pixel colour) {
  for (int r = 0; r < n; ++r) {
    Pixel* p = surface.row(y + r) + x;
    if (r < thickness || r >= n - thickness) {
      std::fill_n(p, n, colour);
    } else {
      std::fill_n(p, thickness, colour);
      std::fill_n(p + n - thickness, thickness, colour);
    }
  }
}

}  // namespace pilezo2
