#include "shell/app/GameViewWidget.h"

#include <QKeyEvent>
#include <QPainter>
#include <QRegion>
#include <cmath>

#include "shell/app/WindowGeometry.h"
#include "shell/app/WindowScreen.h"

namespace pilezo2 {
namespace {

// The view's size in the pixels of its screen.
QSize deviceSize(QSize logical, double ratio) {
  return {static_cast<int>(std::lround(logical.width() * ratio)),
          static_cast<int>(std::lround(logical.height() * ratio))};
}

}  // namespace

GameViewWidget::GameViewWidget(WindowScreen& screen, QWidget* parent)
    : QWidget(parent), screen_(screen) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setPictureSize(QSize(kSoloClientWidth, kClientHeight));
}

void GameViewWidget::setPictureSize(QSize size) {
  picture_ = size;
  setMinimumSize(size);
  update();
}

int GameViewWidget::deviceFactor() const {
  return placePicture(picture_, deviceSize(size(), devicePixelRatioF())).factor;
}

QRect GameViewWidget::viewRectOf(const QRect& pictureRect) const {
  const double ratio = devicePixelRatioF();
  const PicturePlacement placement = placePicture(picture_, deviceSize(size(), ratio));
  const double scale = placement.factor / ratio;
  const QPointF origin = QPointF(placement.target.topLeft()) / ratio;
  return QRectF(origin + QPointF(pictureRect.topLeft()) * scale, QSizeF(pictureRect.size()) * scale).toRect();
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

// The painter works in device pixels here: a whole factor there maps every picture pixel
// to a square of whole device pixels, with no smoothing, whatever the screen's density.
void GameViewWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const double ratio = painter.device()->devicePixelRatioF();
  const PicturePlacement placement = placePicture(picture_, deviceSize(size(), ratio));
  painter.setWorldTransform(QTransform::fromScale(1.0 / ratio, 1.0 / ratio));
  const QRect deviceArea(QPoint(0, 0), deviceSize(size(), ratio));
  const QRegion border = QRegion(deviceArea).subtracted(placement.target);
  for (const QRect& band : border) painter.fillRect(band, Qt::black);
  // Only the picture pixels under the exposed area are copied.
  const QRectF exposed = QRectF(event->rect()).adjusted(-1, -1, 1, 1);
  const QRectF inPicture((exposed.topLeft() * ratio - QPointF(placement.target.topLeft())) / placement.factor,
                         exposed.size() * ratio / placement.factor);
  const QRect source = inPicture.toAlignedRect().intersected(QRect(QPoint(0, 0), picture_));
  if (source.isEmpty()) return;
  painter.translate(placement.target.topLeft());
  painter.scale(placement.factor, placement.factor);
  screen_.paint(painter, source);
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
