#pragma once
// The client area of the main window: shows the screen image, and hands keys to the
// window (all of them, Tab included: it is a key like any other here).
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
  KeyHandler press_;
  KeyHandler release_;
  bool fullRepaintQueued_ = false;
};

}  // namespace pilezo2
