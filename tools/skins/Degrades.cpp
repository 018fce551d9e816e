/*
 * Draws the gradient-block tile skin: paintGradientBlock paints one bevelled square with layered
 * borders, a diagonal gradient and a sheen, and drawDegrades hands a per-tile wrapper to
 * drawTileSheet.
 */
#include <algorithm>
#include <cmath>

#include "tools/skins/Tiles.h"

namespace pilezo2::skins {
namespace {

const Colour kWhite{255, 255, 255};

// The last argument is ignored; each tile fills a full tile-sized square at x 0.
void paintGradientTile(Canvas& c, int top, Colour face, int) { paintGradientBlock(c, 0, top, kTileSize, face); }

}  // namespace

void paintGradientBlock(Canvas& c, int left, int top, int size, Colour face) {
  const Colour light = mix(face, kWhite, 0.42f);
  const Colour dark = face * 0.58f;
  const Colour edge = face * 0.30f;
  const float sheen = size / 3.0f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      Colour p;
      // Border tests run in order, so where the lit and shaded inner edges cross, the lit one
      // wins.
      if (x == 0 || y == 0 || x == size - 1 || y == size - 1) {
        p = edge;
      } else if (x == 1 || y == 1) {
        p = mix(face, kWhite, 0.62f);  // lit inner edge
      } else if (x == size - 2 || y == size - 2) {
        p = face * 0.44f;  // shaded inner edge
      } else {
        // t goes from 0 at (2,2) to 1 at (size-3, size-3), since x + y - 4 there equals 2(size-5).
        const float t = (x + y - 4) / float(2 * (size - 5));
        p = mix(light, dark, std::clamp(t, 0.0f, 1.0f));
        // A soft sheen in the upper-left quarter.
        const float dx = x - sheen, dy = y - sheen;
        // The sheen is centred at a third of the size, with a fall-off that scales with size.
        p = mix(p, kWhite, 0.22f * std::exp(-(dx * dx + dy * dy) / (size * 0.9f)));
      }
      // Written without a bounds check, so the whole block must lie inside the canvas.
      c.at(left + x, top + y) = p;
    }
  }
}

gif::Picture drawDegrades() { return drawTileSheet(paintGradientTile); }

}  // namespace pilezo2::skins
