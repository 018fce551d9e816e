#include "render/PieceArea.h"

#include <algorithm>

namespace pilezo2 {

PieceArea pieceArea(const PieceCells& previous, const PieceCells& current) {
  int uMin = previous[0].column - 1, uMax = uMin;
  int vMin = previous[0].row - kFirstVisibleRow, vMax = vMin;
  auto take = [&](const Cell& cell) {
    const int u = cell.column - 1;
    const int v = cell.row - kFirstVisibleRow;
    uMin = std::min(uMin, u);
    uMax = std::max(uMax, u);
    vMin = std::min(vMin, v);
    vMax = std::max(vMax, v);
  };
  for (const Cell& cell : previous) take(cell);
  for (const Cell& cell : current) take(cell);

  PieceArea area;
  if (uMin == 0 && vMax == kVisibleRows - 1) {
    area.wholeWell = true;
    area.source = {0, 0, kWellWidth, kWellHeight};
    area.screenX = kWellX;
    area.screenY = kWellY;
    return area;
  }
  // Rows above the well are clipped off; columns and rows past the well as well, so
  // a damaged position can never copy outside the well's pixels.
  const int top = std::max(vMin, 0);
  const int bottom = std::min(vMax, kVisibleRows - 1);
  const int left = std::max(uMin, 0);
  const int right = std::min(uMax, kVisibleColumns - 1);
  const int w = std::max(right - left + 1, 0) * kCellSize;
  const int h = std::max(bottom - top + 1, 0) * kCellSize;
  area.source = {left * kCellSize, top * kCellSize, w, h};
  area.screenX = kWellX + left * kCellSize;
  area.screenY = kWellY + top * kCellSize;
  return area;
}

}  // namespace pilezo2
