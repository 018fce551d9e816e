#pragma once
// The client area of the main window: shows the screen image, and hands keys to the
// window (all of them, Tab included: it is a key like any other here). The picture is
// drawn at the largest whole factor the view holds, in device pixels so that a
// high-density screen shows it sharp too, and centred on black.
#include <QWidget>
#include <functional>

namespace pilezo2 {

class WindowScreen;

inline constexpr int kSoloClientWidth = 325;
inline constexpr int kClientHeight = 408;

class GameViewWidget : public QWidget {
 public:
  using KeyHandler = std::function<void(QKeyEvent*)>;
  GameViewWidget(WindowScreen& screen, QWidget* parent);

  void setKeyHandlers(KeyHandler press, KeyHandler release);
  // The part of the screen image shown (client width × 408); the view is never smaller.
  void setPictureSize(QSize size);
  QSize pictureSize() const { return picture_; }
  // The factor the picture is drawn at, in device pixels, and where a rectangle of the
  // picture lies in the view (logical pixels).
  int deviceFactor() const;
  QRect viewRectOf(const QRect& pictureRect) const;
  // Asks the drawing side for a full repaint, later on this thread (first show, resize).
  void requestFullRepaint();
  void hideCursorUntilMouseMoves();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  WindowScreen& screen_;
  QSize picture_;
  KeyHandler press_;
  KeyHandler release_;
  bool fullRepaintQueued_ = false;
};

}  // namespace pilezo2
