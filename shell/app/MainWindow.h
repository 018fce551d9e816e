#pragma once
// The main window "Pilezo2": the game view, menu 101, the window's messages and menu
// commands, the modal dialogs, timers 0 and 1, and the window side of the engine's ports.
#include <QDialog>
#include <QFont>
#include <QMainWindow>
#include <QTimer>
#include <memory>

#include "engine/Game.h"
#include "shell/app/HeldKeys.h"
#include "shell/app/InputHandler.h"
#include "shell/app/KeyRepeat.h"
#include "shell/app/NetworkHooks.h"
#include "shell/app/PadInput.h"

namespace pilezo2 {

class GameViewWidget;
class JoystickControl;
class WindowScreen;

enum DialogKind : int { kDialogSolo = 0, kDialogCreate, kDialogJoin, kDialogControls, kDialogPrefs };
inline constexpr int kDialogOk = 1;
inline constexpr int kDialogCancel = 2;
inline constexpr int kCountdownPeriodMs = 1000;
inline constexpr int kDirectoryPeriodMs = 5000;
// Each opponent's board takes this much width; at least four places are shown.
inline constexpr int kOpponentColumnWidth = 68;
inline constexpr int kMinOpponentColumns = 4;

int clientWidthFor(int maxPlayers);

class MainWindow : public QMainWindow, public WindowPort, private InputTarget {
 public:
  MainWindow(Game& game, WindowScreen& screen, JoystickControl& joystick);
  ~MainWindow() override;

  GameViewWidget& view() { return *view_; }
  InputHandler& input() { return input_; }
  PadInput& pad() { return pad_; }
  void setNetworkHooks(NetworkHooks hooks) { hooks_ = std::move(hooks); }

  // Outer size minus client size: estimated before the window is shown (menu bar only),
  // measured again once its frame exists.
  void measureFrame();
  // Sizes the window for the chosen factor, lowered until it fits its screen; nothing in
  // full screen or maximized.
  void sizeToZoom();
  // Moves the window to the saved position, onto the nearest screen when it lies off
  // them, then shows it (in full screen when saved so). A first run is centred once the
  // frame is known. Under Wayland no window places itself: the position is left alone.
  void placeAndShow();
  void setZoom(int factor);
  void setFullScreen(bool on);
  int frameWidth() const { return frameWidth_; }
  int frameHeight() const { return frameHeight_; }

  void fillSkinMenus();
  void checkMenusFromSettings();
  void openDialog(int kind);
  void command(int id);
  void setMenuCheck(int command, bool on);
  void setMenuEnabled(int command, bool on);
  bool menuChecked(int command) const;
  bool menuEnabled(int command) const;

  // The engine's window port; callable from any thread.
  void startCountdownTimer() override;
  void stopCountdownTimer() override;
  void fitWindow() override;
  void setDisconnectEnabled(bool enabled) override;
  bool editScoreName(int row, char* name) override;
  void serviceWhileWaiting() override;
  // Timer 1, started and stopped by the network side.
  void startDirectoryTimer();
  void stopDirectoryTimer();
  bool countdownRunning() const { return countdownTimer_.isActive(); }

 protected:
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // InputTarget: keys and stick.
  void action(Action action) override;
  void releaseDrop() override;
  void releaseTurn() override;
  void pauseKey() override;
  void readyKey() override;
  void commandKey(CommandKey key) override;
  void padLost() override;

  void keyPressed(QKeyEvent* event);
  void keyReleased(QKeyEvent* event);
  void realKeyPressed(KeyCode code, int qtKey);
  void realKeyReleased(KeyCode code, int qtKey);
  void letGoOfKeys();
  int runDialog(int kind);
  void runStartFlow(int kind);
  void chooseMusic(const QString& name);
  void chooseSkin(char* setting, const QString& name, const char* caption, bool background);
  void toggleEffects();
  void openChatBox();
  void fitWindowNow();
  void resizeView(QSize size);
  QSize outerExtra() const;
  void frameKnown();
  void checkWindowMenu();
  // A box laid over a rectangle of the picture, inside this window, that holds the keys
  // and the mouse until it closes; it follows the picture's scale and place.
  int runOverlay(QDialog& box, const QRect& pictureArea);
  void placeOverlay();
  template <class F>
  void onWindowThread(F&& f);

  Game& game_;
  WindowScreen& screen_;
  JoystickControl& joystick_;
  GameViewWidget* view_;
  InputHandler input_;
  PadInput pad_;
  KeyRepeat repeat_;
  HeldKeys keys_;
  QMetaObject::Connection focusWatch_;
  QTimer countdownTimer_;
  QTimer directoryTimer_;
  NetworkHooks hooks_;
  JoinChoice joinChoice_;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  bool centrePending_ = false;
  bool exposeWatched_ = false;
  struct Overlay {
    QDialog* box = nullptr;
    QRect pictureArea;
    QFont font;
  } overlay_;
};

// Wayland lets no window know or choose its place on the screen.
bool windowPlacementAllowed();

}  // namespace pilezo2
