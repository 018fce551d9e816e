// The well: the falling piece, the whole well, and the pause picture over it.
#include "render/Colour.h"
#include "render/PieceArea.h"
#include "render/Renderer.h"

namespace pilezo2 {

// Called only while a piece is in play, before the engine copies the new cells into
// lastGood: the old cells go back to the picture, the new ones get the piece's tile.
void Renderer::redrawPiece() {
  Sequence hold(drawingLock());
  for (const Cell& cell : game_.lastGood) restoreWellCell(cell.column - 1, cell.row - kFirstVisibleRow);
  for (const Cell& cell : game_.piece.cells) {
    drawWellCell(cell.column - 1, cell.row - kFirstVisibleRow, game_.piece.kind);
  }
}

void Renderer::presentPieceArea() {
  Sequence hold(drawingLock());
  const PieceArea area = pieceArea(game_.lastGood, game_.piece.cells);
  if (area.wholeWell) {
    presentWell();
    return;
  }
  if (area.source.w > 0 && area.source.h > 0) {
    canvas_.blit(surfaces_.well, area.source.x, area.source.y, area.source.w, area.source.h, area.screenX,
                 area.screenY);
  }
  canvas_.flushDrawing();
}

void Renderer::redrawWell() {
  Sequence hold(drawingLock());
  resetWellSurface();
  redrawPiece();
  for (int v = 0; v < kVisibleRows; ++v) {
    for (int u = 0; u < kVisibleColumns; ++u) {
      const std::uint8_t value = game_.well[wellIndex(v + kFirstVisibleRow, u + 1)];
      if (value != 0) drawWellCell(u, v, value);
    }
  }
  presentWell();
}

void Renderer::drawPauseScreen() {
  constexpr int kPauseX = 159, kPauseY = 170;
  Sequence hold(drawingLock());
  resetWellSurface();
  presentWell();
  canvas_.drawText(FontId::Title, kPauseX, kPauseY, "PAUSE", kColourPauseRed, false);
  canvas_.flushDrawing();
}

}  // namespace pilezo2
