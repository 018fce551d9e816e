/*
 * Builds a sheet by calling the painter for each tile, stacked top to bottom.
 */
#include "tools/skins/Tiles.h"

namespace pilezo2::skins {

gif::Picture drawTileSheet(TilePainter painter) {
  Canvas c(kTileSize, kTileSize * kTileCount);
  for (int k = 1; k <= kTileCount; ++k) painter(c, kTileSize * (k - 1), kFaceColours[k - 1], k);
  return c.toPicture();
}

}  // namespace pilezo2::skins
