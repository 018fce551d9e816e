// The well: the falling piece, the whole well, and the pause picture over it.
#include <atomic>

#include "engine/Engine.h"
#include "render/Colour.h"
#include "render/PieceArea.h"
#include "render/Renderer.h"
#include "render/SurfaceOps.h"

namespace pilezo2 {

namespace {
constexpr int kGhostInset = 1;     // a pixel of the picture between neighbouring outlines
constexpr int kGhostThickness = 2;
constexpr int kTileMiddle = kCellSize / 2;

// The preferences dialog may switch the outline while the game thread draws.
bool ghostWanted(Settings& settings) {
  return std::atomic_ref<std::uint8_t>(settings.ghost).load(std::memory_order_relaxed) != 0;
}

bool pieceInPlay(PieceKind kind) { return kind >= 1 && kind <= kKindCount; }
}  // namespace

// The outline takes the colour at the middle of the piece's tile, so it follows the skin.
void Renderer::drawGhostCell(int u, int v, std::uint8_t tile) {
  if (u < 0 || v < 0 || u >= kVisibleColumns || v >= kVisibleRows) return;
  const Pixel colour = surfaces_.tileSheet.at(kTileMiddle, kCellSize * (tile - 1) + kTileMiddle);
  drawSquareOutline(surfaces_.well, kCellSize * u + kGhostInset, kCellSize * v + kGhostInset,
                    kCellSize - 2 * kGhostInset, kGhostThickness, colour);
}

// The outline of where a hard drop would leave the piece. It is erased where it was last
// drawn (not where the old position would land: the setting may have changed since), and
// drawn before the piece so that the piece covers it once it has landed.
void Renderer::moveGhost() {
  ghostBefore_ = ghost_;
  if (ghost_.shown) {
    for (const Cell& cell : ghost_.cells) restoreWellCell(cell.column - 1, cell.row - kFirstVisibleRow);
  }
  ghost_.shown = ghostWanted(game_.settings) && pieceInPlay(game_.piece.kind) &&
                 positionIsFree(game_.well, game_.piece.cells);
  if (ghost_.shown) {
    ghost_.cells = landingCells(game_.well, game_.piece.cells);
    for (const Cell& cell : ghost_.cells) {
      drawGhostCell(cell.column - 1, cell.row - kFirstVisibleRow, game_.piece.kind);
    }
  }
  ghostMoved_ = ghostBefore_.shown != ghost_.shown ||
                (ghost_.shown && ghostBefore_.cells != ghost_.cells);
}

// Called only while a piece is in play, before the engine copies the new cells into
// lastGood: the old cells go back to the picture, the new ones get the piece's tile.
void Renderer::redrawPiece() {
  Sequence hold(drawingLock());
  for (const Cell& cell : game_.lastGood) restoreWellCell(cell.column - 1, cell.row - kFirstVisibleRow);
  if (ghost_.shown || ghostWanted(game_.settings)) moveGhost();
  for (const Cell& cell : game_.piece.cells) {
    drawWellCell(cell.column - 1, cell.row - kFirstVisibleRow, game_.piece.kind);
  }
}

// The rectangle around the piece's old and new cells; when the outline moved, the one
// around its old and new cells as well.
void Renderer::presentPieceArea() {
  Sequence hold(drawingLock());
  PieceArea areas[2];
  int count = 0;
  areas[count++] = pieceArea(game_.lastGood, game_.piece.cells);
  if (ghostMoved_) {
    const PieceCells& before = ghostBefore_.shown ? ghostBefore_.cells : ghost_.cells;
    const PieceCells& after = ghost_.shown ? ghost_.cells : ghostBefore_.cells;
    areas[count++] = pieceArea(before, after);
    ghostMoved_ = false;
  }
  for (int i = 0; i < count; ++i) {
    if (areas[i].wholeWell) {
      presentWell();
      return;
    }
  }
  for (int i = 0; i < count; ++i) {
    const PieceArea& area = areas[i];
    if (area.source.w > 0 && area.source.h > 0) {
      canvas_.blit(surfaces_.well, area.source.x, area.source.y, area.source.w, area.source.h, area.screenX,
                   area.screenY);
    }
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
