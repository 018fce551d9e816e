// The message log: lines added from any thread, drawn at once.
#include <mutex>

#include "render/Colour.h"
#include "render/Renderer.h"

namespace pilezo2 {
namespace {

constexpr int kLogLeft = 325, kLogTop = 145, kLogBottom = 405;
constexpr int kLogTextX = 330, kLogTextY = 148, kLogLineStep = 12;

int currentMaxPlayers(Game& game) {
  std::lock_guard<std::mutex> table(game.players.lock);
  return game.players.maxPlayers;
}

}  // namespace

// Wrap, scroll, store and redraw are one unit under the drawing lock, so two messages
// from different threads never interleave their lines.
void Renderer::addMessage(const char* text, ColorRef colour) {
  Sequence hold(drawingLock());
  appendMessage(log_, text != nullptr ? text : "", colour, logLineWidth(currentMaxPlayers(game_)));
  drawMessageLog();
}

void Renderer::clearMessageLog() {
  Sequence hold(drawingLock());
  clearMessageLines(log_);
}

MessageLogLines Renderer::messageLines() {
  Sequence hold(drawingLock());
  return log_;
}

void Renderer::drawMessageLog() {
  Sequence hold(drawingLock());
  const int right = messageLogRight(currentMaxPlayers(game_));
  canvas_.selectPenBrush(kColourBlack, kColourBlack);
  canvas_.fillRect(kLogLeft, kLogTop, right, kLogBottom);
  canvas_.releasePenBrush();
  canvas_.selectPenBrush(kColourWhite, kColourWhite);
  const Point frame[5] = {{kLogLeft, kLogTop}, {right, kLogTop}, {right, kLogBottom}, {kLogLeft, kLogBottom},
                          {kLogLeft, kLogTop}};
  canvas_.drawOutline(frame);
  canvas_.releasePenBrush();
  for (int i = 0; i < kLogLines; ++i) {
    if (log_[i].text[0] == '\0') continue;
    canvas_.drawText(FontId::Log, kLogTextX, kLogTextY + kLogLineStep * i, log_[i].text, log_[i].colour, false);
  }
  canvas_.flushDrawing();
}

}  // namespace pilezo2
