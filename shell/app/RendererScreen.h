#pragma once
// The window's picture drawn by the game's renderer on the Qt canvas. Plugs the renderer
// into the game as its view and its message log.
#include <atomic>
#include <memory>

#include <QPointer>
#include <QWidget>

#include "engine/Ports.h"

#include "shell/app/WindowScreen.h"

namespace pilezo2 {

struct Game;
class QtCanvas;
class Renderer;

class RendererScreen : public WindowScreen {
 public:
  explicit RendererScreen(Game& game);
  ~RendererScreen() override;

  // Where flushes are shown: the view repaints later on its own thread, once per burst.
  void showOn(QWidget* view);
  // Paints now what was flushed since the last paint, for a window thread that cannot
  // return to its event loop (held in the step gate while the game thread draws).
  void showPendingDrawing();

  void paint(QPainter& painter, const QRect& area) override;
  void repaintAll(bool withWell) override;
  void loadBackground() override;
  void loadBlockTiles() override;

  QtCanvas& canvas() { return *canvas_; }
  Renderer& renderer() { return *renderer_; }

 private:
  Game& game_;
  std::unique_ptr<QtCanvas> canvas_;
  std::unique_ptr<Renderer> renderer_;
  QPointer<QWidget> view_;
  std::atomic<bool> repaintPending_{false};
};

}  // namespace pilezo2
