#pragma once
// The game's view as the window needs it: every drawing sequence that reaches the screen
// image ends with a flush, so the window repaints. On the old platform a copy to the
// window showed at once; on ours nothing shows until the view is asked to repaint, and the
// piece moves and side panels end without a flush of their own.
#include "engine/Ports.h"

namespace pilezo2 {

class FlushingView final : public GameView {
 public:
  explicit FlushingView(GameView& inner) : inner_(inner) {}

  void redrawPiece() override { inner_.redrawPiece(); }
  void presentPieceArea() override { flushed([this] { inner_.presentPieceArea(); }); }
  void redrawWell() override { flushed([this] { inner_.redrawWell(); }); }
  void drawScorePanel() override { flushed([this] { inner_.drawScorePanel(); }); }
  void drawNextPanel() override { flushed([this] { inner_.drawNextPanel(); }); }
  void drawPieceCounts() override { inner_.drawPieceCounts(); }
  void drawPauseScreen() override { inner_.drawPauseScreen(); }
  void drawScoreTable() override { inner_.drawScoreTable(); }
  void drawMessageLog() override { inner_.drawMessageLog(); }
  void rebuildOpponentBoard(int slot) override { inner_.rebuildOpponentBoard(slot); }
  void drawOpponents() override { inner_.drawOpponents(); }
  void restoreWellCell(int u, int v) override { inner_.restoreWellCell(u, v); }
  void drawWellCell(int u, int v, std::uint8_t tile) override { inner_.drawWellCell(u, v, tile); }
  void presentWell() override { flushed([this] { inner_.presentWell(); }); }
  void drawText(FontId font, int x, int y, const char* text, ColorRef colour, bool opaque) override {
    inner_.drawText(font, x, y, text, colour, opaque);
  }
  void flushDrawing() override { inner_.flushDrawing(); }

 private:
  template <class F>
  void flushed(F draw) {
    draw();
    inner_.flushDrawing();
  }
  GameView& inner_;
};

}  // namespace pilezo2
