// The full repaint: every panel composed off-screen and copied to the window at once.
#include "render/Colour.h"
#include "render/Renderer.h"

namespace pilezo2 {
namespace {
constexpr const char* kVersionLine = "Pilezo2 b070314";
constexpr const char* kCreditLine = "Version Linux";
}  // namespace

void Renderer::drawFrames() {
  canvas_.selectPenBrush(kColourWhite, kColourWhite);
  canvas_.drawOutline(kScoreFrame);
  canvas_.drawOutline(kNextFrame);
  canvas_.drawOutline(kStatsFrame);
  canvas_.drawOutline(kInfoFrame);
  canvas_.drawOutline(kWellFrame);
  canvas_.releasePenBrush();
}

void Renderer::drawVersionLines() {
  canvas_.drawText(FontId::Panel, 8, 368, kVersionLine, kColourPaleRose, false);
  canvas_.drawText(FontId::Panel, 16, 382, kCreditLine, kColourPaleRose, false);
}

void Renderer::repaintAll(bool withWell) {
  Sequence hold(drawingLock());
  canvas_.beginComposition();
  presentSurface(surfaces_.background, 0, 0);
  drawFrames();
  drawScorePanel();
  drawNextPanel();
  canvas_.drawText(FontId::Panel, 7, 164, "Stats :", kColourPaleRose, false);
  drawKindIcons();
  drawPieceCounts();
  if (withWell && refreshGameView_) refreshGameView_();
  drawOpponents();
  drawMessageLog();
  drawVersionLines();
  canvas_.endComposition();
}

}  // namespace pilezo2
