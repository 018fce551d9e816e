/*
 * Owns the Qt canvas and the renderer that draws on it, and registers that renderer as the game's
 * view and log. Each flush from the canvas sets repaintPending_ and queues one update to the view.
 * Either that queued call or showPendingDrawing clears the flag. paint copies the requested area
 * of the canvas image under the drawing lock.
 */
#include "shell/app/RendererScreen.h"

#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <mutex>

#include "render/Renderer.h"
#include "render/qt/QtCanvas.h"

namespace pilezo2 {

RendererScreen::RendererScreen(Game& game)
    : game_(game), canvas_(std::make_unique<QtCanvas>()),
      renderer_(std::make_unique<Renderer>(game, *canvas_)) {
  game.view = renderer_.get();
  game.log = renderer_.get();
}

RendererScreen::~RendererScreen() = default;

void RendererScreen::showOn(QWidget* view) {
  view_ = view;
  QPointer<QWidget> target(view);
  canvas_->setRepaintHook([this, target] {
    // The exchange lets only the first flush of a burst queue an update; the QPointer drops
    // requests once the view is gone.
    if (!target || repaintPending_.exchange(true)) return;
    QMetaObject::invokeMethod(
        target.data(),
        [this, target] {
          repaintPending_ = false;
          if (target) target->update();
        },
        Qt::QueuedConnection);
  });
}

// Only the window thread paints; the paint takes the drawing lock, which the game thread
// holds for single drawing sequences and never across a wait.
void RendererScreen::showPendingDrawing() {
  if (!view_ || !repaintPending_.exchange(false)) return;
  view_->repaint();
}

void RendererScreen::paint(QPainter& painter, const QRect& area) {
  std::lock_guard<std::recursive_mutex> hold(canvas_->drawingLock());
  painter.drawImage(area, canvas_->screenImage(), area);
}

void RendererScreen::repaintAll(bool withWell) { renderer_->repaintAll(withWell); }
void RendererScreen::loadBackground() { renderer_->loadBackground(); }
void RendererScreen::loadBlockTiles() { renderer_->loadBlockTiles(); }

}  // namespace pilezo2
