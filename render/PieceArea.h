#pragma once
// Which part of the well a piece move changed on screen.
#include "engine/Well.h"
#include "render/Geometry.h"

namespace pilezo2 {

struct PieceArea {
  bool wholeWell = false;
  Rect source;  // in wellSurface; the screen position is the well's origin plus it
  int screenX = 0;
  int screenY = 0;
};

// The smallest box of cells around the old and new cells, clipped to the visible rows.
// The whole well when it touches column 0 and the bottom row.
PieceArea pieceArea(const PieceCells& previous, const PieceCells& current);

}  // namespace pilezo2
