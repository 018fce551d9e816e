#include "shell/app/GameViewWidget.h"

#include <QKeyEvent>
#include <QPainter>

#include "shell/app/WindowScreen.h"

namespace pilezo2 {

GameViewWidget::GameViewWidget(WindowScreen& screen, QWidget* parent)
    : QWidget(parent), screen_(screen) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFixedSize(kSoloClientWidth, kClientHeight);
}

void GameViewWidget::setKeyHandlers(KeyHandler press, KeyHandler release) {
  press_ = std::move(press);
  release_ = std::move(release);
}

void GameViewWidget::hideCursorUntilMouseMoves() { setCursor(Qt::BlankCursor); }

// Tab would otherwise move the focus away from the game.
bool GameViewWidget::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    keyPressEvent(static_cast<QKeyEvent*>(event));
    return true;
  }
  return QWidget::event(event);
}

// A full repaint draws and then asks for a paint, so it never runs inside one.
void GameViewWidget::requestFullRepaint() {
  if (fullRepaintQueued_) return;
  fullRepaintQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        fullRepaintQueued_ = false;
        screen_.repaintAll(true);
      },
      Qt::QueuedConnection);
}

void GameViewWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  screen_.paint(painter, event->rect());
}

void GameViewWidget::keyPressEvent(QKeyEvent* event) {
  if (press_) press_(event);
}

void GameViewWidget::keyReleaseEvent(QKeyEvent* event) {
  if (release_) release_(event);
}

void GameViewWidget::mouseMoveEvent(QMouseEvent* event) {
  unsetCursor();
  QWidget::mouseMoveEvent(event);
}

void GameViewWidget::resizeEvent(QResizeEvent* event) {
  requestFullRepaint();
  QWidget::resizeEvent(event);
}

void GameViewWidget::showEvent(QShowEvent* event) {
  requestFullRepaint();
  QWidget::showEvent(event);
}

}  // namespace pilezo2
