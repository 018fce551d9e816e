#pragma once
// The window's picture drawn by the game's renderer on the Qt canvas. Plugs the renderer
// into the game as its view and its message log.
#include <atomic>
#include <memory>

#include "engine/Ports.h"

#include "shell/app/WindowScreen.h"

class QWidget;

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
  std::atomic<bool> repaintPending_{false};
};

}  // namespace pilezo2
