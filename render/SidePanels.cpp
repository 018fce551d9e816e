// The left-hand panels: score, next piece, statistics icons and counters.
#include <cstdio>
#include <mutex>

#include "engine/Engine.h"
#include "render/Colour.h"
#include "render/Renderer.h"
#include "render/SurfaceOps.h"

namespace pilezo2 {
namespace {

constexpr int kPanelTextX = 7;
constexpr int kCounterX = 64;
// The strip of the next-piece panel that holds its label: everything inside the frame
// above the box, so the label's antialiased edges are drawn on the picture each time.
constexpr Rect kNextLabelStrip = {3, 81, 113, 24};
constexpr Pixel kIconFace = pixelFromRgb(0, 255, 0);  // every icon, whatever the kind

int statRowY(int kind) { return kIconY + kStatRowStep * (kind - 1); }

}  // namespace

void Renderer::drawScorePanel() {
  std::uint32_t score = 0;
  int lines = 0, tetrises = 0;
  {
    std::lock_guard<std::mutex> table(game_.players.lock);
    score = game_.players.local().score;
    lines = game_.players.local().lines;
    tetrises = game_.players.local().tetrises;
  }
  char text[4][32];
  // The score is shown as the signed 32-bit number it always was.
  std::snprintf(text[0], sizeof text[0], "Score  : %06d", static_cast<std::int32_t>(score));
  std::snprintf(text[1], sizeof text[1], "Niveau : %02d", int(game_.level.load()));
  std::snprintf(text[2], sizeof text[2], "Lignes : %03d", lines);
  std::snprintf(text[3], sizeof text[3], "Tetris : %03d", tetrises);
  constexpr int kLineY[4] = {8, 22, 38, 54};

  Sequence hold(drawingLock());
  restoreBackgroundRect(7, 8, 108, 62);
  for (int i = 0; i < 4; ++i) canvas_.drawText(FontId::Panel, kPanelTextX, kLineY[i], text[i], kColourPaleRose, false);
  canvas_.flushDrawing();
}

void Renderer::drawNextPanel() {
  Sequence hold(drawingLock());
  restoreBackgroundRect(kNextLabelStrip.x, kNextLabelStrip.y, kNextLabelStrip.w, kNextLabelStrip.h);
  canvas_.drawText(FontId::Panel, kPanelTextX, 84, "Suivant :", kColourPaleRose, false);
  copyRegion(surfaces_.next, surfaces_.background, kNextX, kNextY, kNextWidth, kNextHeight);
  if (game_.nextKind != kNoPiece) {
    for (const Cell& cell : game_.previewCells) drawNextCell(cell.column, cell.row, game_.nextKind);
  }
  presentSurface(surfaces_.next, kNextX, kNextY);
  canvas_.flushDrawing();
}

void Renderer::drawPieceCounts() {
  Sequence hold(drawingLock());
  restoreBackgroundRect(kCounterX, kIconY, 31, 162);
  for (int kind = 1; kind <= kKindCount; ++kind) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d", int(game_.pieceCounts[kind - 1]));
    canvas_.drawText(FontId::Panel, kCounterX, statRowY(kind), text, kColourPaleRose, false);
  }
  canvas_.flushDrawing();
}

void Renderer::drawKindIcons() {
  Sequence hold(drawingLock());
  for (int kind = 1; kind <= kKindCount; ++kind) {
    Surface& icon = surfaces_.kindIcons[kind - 1];
    copyRegion(icon, surfaces_.background, kIconX, statRowY(kind), kIconWidth, kIconHeight);
    for (const Cell& cell : pieceCells(PieceKind(kind), 0, 0)) {
      drawBevelCell(icon, kIconCell * cell.column, kIconCell * cell.row, kIconCell, kIconFace);
    }
    presentSurface(icon, kIconX, statRowY(kind));
  }
}

}  // namespace pilezo2
