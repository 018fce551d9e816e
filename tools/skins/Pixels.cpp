#include "tools/skins/Tiles.h"

namespace pilezo2::skins {
namespace {

constexpr int kGrid = 2;                     // screen pixels per art pixel
constexpr int kCells = kTileSize / kGrid;    // 10 x 10 art pixels
const Colour kWhite{255, 255, 255};

// One art pixel's shade: 0 outline, 1 shadow, 2 face, 3 light, 4 sparkle.
int shadeAt(int u, int v) {
  const int last = kCells - 1;
  if (u == 0 || v == 0 || u == last || v == last) return 0;
  if ((u == 2 && v == 2) || (u == 3 && v == 2) || (u == 2 && v == 3)) return 4;
  if (u == 1 || v == 1) return 3;
  if (u == last - 1 || v == last - 1) return 1;
  // One art pixel of shadow in the corner the light does not reach.
  if (u == last - 2 && v == last - 2) return 1;
  return 2;
}

void paintPixelTile(Canvas& c, int top, Colour face, int) {
  const Colour shades[] = {face * 0.25f, face * 0.62f, face, mix(face, kWhite, 0.45f), kWhite};
  for (int y = 0; y < kTileSize; ++y) {
    for (int x = 0; x < kTileSize; ++x) c.at(x, top + y) = shades[shadeAt(x / kGrid, y / kGrid)];
  }
}

}  // namespace

gif::Picture drawPixels() { return drawTileSheet(paintPixelTile); }

}  // namespace pilezo2::skins
