#pragma once
// The drawing of one game copy: its surfaces, its message log and the canvas it draws
// on. It is the engine's view and log (game.view = &renderer; game.log = &renderer).
//
// Threads: every operation may be called from any thread; each runs as one drawing
// sequence under the canvas's drawing lock. Operations that read the player table or
// the score table take their locks for a short copy, inside the drawing lock, so no
// caller may hold the table lock or the scores lock while it calls a drawing operation.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Game.h"
#include "render/Canvas.h"
#include "render/MessageLogLines.h"
#include "render/RenderSurfaces.h"

namespace pilezo2 {

class Renderer final : public GameView, public MessageLog {
 public:
  Renderer(Game& game, Canvas& canvas);

  // The engine's view.
  void redrawPiece() override;
  void presentPieceArea() override;
  void redrawWell() override;
  void drawScorePanel() override;
  void drawNextPanel() override;
  void drawPieceCounts() override;
  void drawPauseScreen() override;
  void drawScoreTable() override;
  void drawMessageLog() override;
  void rebuildOpponentBoard(int slot) override;
  void drawOpponents() override;
  void restoreWellCell(int u, int v) override;
  void drawWellCell(int u, int v, std::uint8_t tile) override;
  void presentWell() override;
  void drawText(FontId font, int x, int y, const char* text, ColorRef colour, bool opaque) override;
  void flushDrawing() override;

  // The message log.
  void addMessage(const char* text, ColorRef colour) override;
  void clearMessageLog() override;

  // The window's.
  void repaintAll(bool withWell);
  void drawKindIcons();
  void loadBackground();
  void loadBlockTiles();
  // Folder that holds images/ and blocs/; empty for the game's own data folders.
  void setDataFolder(std::string folder) { dataFolder_ = std::move(folder); }
  // What a full repaint draws in the well area; by default the engine's choice of the
  // playing well, the pause screen or the score table.
  void setGameViewRefresh(std::function<void()> refresh) { refreshGameView_ = std::move(refresh); }

  RenderSurfaces& surfaces() { return surfaces_; }
  // A copy of the log lines, taken under the drawing lock.
  MessageLogLines messageLines();
  std::recursive_mutex& drawingLock() { return canvas_.drawingLock(); }

  // Surface-only and target operations, each a sequence of its own.
  void resetWellSurface();
  void drawNextCell(int u, int v, std::uint8_t tile);
  void presentSurface(const Surface& surface, int x, int y);
  void restoreBackgroundRect(int x, int y, int w, int h);

 private:
  using Sequence = std::lock_guard<std::recursive_mutex>;
  // The landing outline: where it was last drawn, where it moved in the last redrawPiece
  // (presentPieceArea shows both), and the drawing of one outlined cell.
  struct GhostCells {
    bool shown = false;
    PieceCells cells{};
  };
  void moveGhost();
  void drawGhostCell(int u, int v, std::uint8_t tile);
  void drawFrames();
  void drawVersionLines();
  std::string skinPath(const char* folder, const char* name) const;

  Game& game_;
  Canvas& canvas_;
  RenderSurfaces surfaces_;
  MessageLogLines log_{};
  std::string dataFolder_;
  std::function<void()> refreshGameView_;
  GhostCells ghost_;
  GhostCells ghostBefore_;
  bool ghostMoved_ = false;
};

}  // namespace pilezo2
