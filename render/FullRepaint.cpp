// The full repaint: every panel composed off-screen and copied to the window at once.
#include <mutex>
#include <string>

#include "base/Version.h"

#include "render/Colour.h"
#include "render/Renderer.h"

namespace pilezo2 {
namespace {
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
  const std::string versionLine = std::string("Pilezo2 ") + kVersion;
  canvas_.drawText(FontId::Panel, 8, 368, versionLine.c_str(), kColourPaleRose, false);
  canvas_.drawText(FontId::Panel, 16, 382, kCreditLine, kColourPaleRose, false);
}

void Renderer::repaintAll(bool withWell) {
  // The well shows the falling piece the game thread moves under the engine lock, which
  // it holds before the drawing lock: take them in the same order.
  std::unique_lock<std::mutex> engine;
  if (withWell) engine = std::unique_lock<std::mutex>(game_.engineLock);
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
