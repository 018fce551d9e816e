#include "shell/app/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QThread>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <future>
#include <memory>

#include "engine/Engine.h"
#include "engine/TableAccess.h"
#include "resources/templates/MainMenu.h"
#include "shell/app/ChatBox.h"
#include "shell/app/ControlsDialog.h"
#include "shell/app/CreateGameDialog.h"
#include "shell/app/GameViewWidget.h"
#include "shell/app/MenuLoop.h"
#include "shell/app/NameBox.h"
#include "shell/app/NewGameDialog.h"
#include "shell/app/PreferencesDialog.h"
#include "shell/app/SkinMenus.h"
#include "shell/app/StartFlows.h"
#include "shell/app/WindowGeometry.h"
#include "shell/app/WindowScreen.h"
#include "base/text/QtCp1252.h"

namespace pilezo2 {
namespace {

constexpr int kSkinNameBytes = 64;

bool inRange(int id, int base) { return id >= base && id < base + kCmdRangeSize; }

// Only X11 splits a held key's repeats into release and press pairs that may reach us
// unmarked; elsewhere a release is final at once.
int releaseSettleMs() {
  return QGuiApplication::platformName() == QLatin1String("xcb") ? kReleaseSettleMs : 0;
}

QList<QRect> availableScreenAreas() {
  QList<QRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) areas << screen->availableGeometry();
  return areas;
}

QSize inDevicePixels(QSize logical, double ratio) {
  return {static_cast<int>(logical.width() * ratio), static_cast<int>(logical.height() * ratio)};
}

// Rounded up, so that the screen pixels hold the whole size.
QSize inLogicalPixels(QSize device, double ratio) {
  return {static_cast<int>(std::ceil(device.width() / ratio)), static_cast<int>(std::ceil(device.height() / ratio))};
}

// The screen a window at this outer rectangle would open on: the one holding its centre,
// else the primary one.
QScreen* screenFor(const QRect& outer) {
  if (QScreen* screen = QGuiApplication::screenAt(outer.center())) return screen;
  return QGuiApplication::primaryScreen();
}

}  // namespace

bool windowPlacementAllowed() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

int clientWidthFor(int maxPlayers) {
  if (maxPlayers == 0) return kSoloClientWidth;
  return kSoloClientWidth + kOpponentColumnWidth * std::max(kMinOpponentColumns, maxPlayers - 1);
}

MainWindow::MainWindow(Game& game, WindowScreen& screen, JoystickControl& joystick)
    : game_(game),
      screen_(screen),
      joystick_(joystick),
      view_(new GameViewWidget(screen, this)),
      input_(game.settings, *this),
      pad_(game.settings, *this),
      repeat_([this](KeyCode code, int qtKey) { input_.keyPressed(code, qtKey); }),
      keys_(releaseSettleMs(), [this](KeyCode code, int qtKey) { realKeyPressed(code, qtKey); },
            [this](KeyCode code, int qtKey) { realKeyReleased(code, qtKey); }) {
  setWindowTitle(QStringLiteral("Pilezo2"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setCentralWidget(view_);
  buildMainMenu(*menuBar());
  connect(menuBar(), &QMenuBar::triggered, this, [this](QAction* a) { command(commandOf(a)); });
  // An open menu pauses a solo game until the last menu closes. An item that opened a
  // dialog hands the pause on to it: the dialog's end resumes the game.
  auto* menus = new MenuLoop(*menuBar(), [this] {
    letGoOfKeys();
    autoPause(game_);
  }, [this] {
    if (!game_.busy) autoResume(game_);
  });
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
          [this, menus](Qt::ApplicationState state) {
            const bool active = state == Qt::ApplicationActive;
            if (!active) letGoOfKeys();
            // Popups take and give back the activation as the player moves from menu to
            // menu; the menu loop's pause lasts until the last menu has closed.
            if (active && menus->running()) {
              game_.appActive = true;
              return;
            }
            setAppActive(game_, active);
          });
  // Releases made while the view has not the keyboard (a dialog, the name box) never
  // reach it: what was held is forgotten rather than left down for ever.
  focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
    if (old == view_) letGoOfKeys();
  });
  view_->setKeyHandlers([this](QKeyEvent* e) { keyPressed(e); },
                        [this](QKeyEvent* e) { keyReleased(e); });
  view_->setFocus();
  countdownTimer_.setInterval(kCountdownPeriodMs);
  connect(&countdownTimer_, &QTimer::timeout, this, [this] { countdownTick(game_); });
  directoryTimer_.setInterval(kDirectoryPeriodMs);
  connect(&directoryTimer_, &QTimer::timeout, this, [this] {
    if (hooks_.directoryTick) hooks_.directoryTick();
  });
}

// The widgets below go before the QObject part of the window, and the focus moves as they
// go: the focus watch must not reach a window that is no longer one.
MainWindow::~MainWindow() { disconnect(focusWatch_); }

template <class F>
void MainWindow::onWindowThread(F&& f) {
  if (QThread::currentThread() == thread()) {
    f();
  } else {
    QMetaObject::invokeMethod(this, std::forward<F>(f), Qt::QueuedConnection);
  }
}

void MainWindow::measureFrame() {
  frameWidth_ = frameGeometry().width() - view_->width();
  frameHeight_ = frameGeometry().height() - view_->height();
}

// Frame and menu bar around the view; before the window is shown, the menu bar alone.
QSize MainWindow::outerExtra() const {
  const int menu = menuBar()->isHidden() ? 0 : menuBar()->heightForWidth(view_->width());
  const QSize frame = frameGeometry().size() - geometry().size();
  return {frame.width(), frame.height() + std::max(menu, 0)};
}

// Factors count in the screen's own pixels: on a screen of ratio 1.5, "x1" is the picture
// at twice its size there, which fills a window a little larger than at ratio 1 with
// sharp pixels (at ratio 2, "x1" is twice, at the same window size as at ratio 1).
void MainWindow::sizeToZoom() {
  if (isFullScreen() || isMaximized()) return;
  const double ratio = devicePixelRatioF();
  const QSize picture = view_->pictureSize();
  const QScreen* screen = screenFor(frameGeometry());
  const QSize available = screen != nullptr ? screen->availableGeometry().size() : picture * kMaxZoom;
  const int wanted = std::max(1, static_cast<int>(std::lround(game_.settings.zoomFactor() * ratio)));
  const int factor = fittedZoom(wanted, picture, inDevicePixels(outerExtra(), ratio), inDevicePixels(available, ratio));
  resizeView(inLogicalPixels(picture * factor, ratio));
}

// The view is held at the size while the window wraps it, then let free again: the window
// stays resizable and the view never goes below the picture at one screen pixel a pixel.
void MainWindow::resizeView(QSize size) {
  view_->setFixedSize(size);
  layout()->activate();
  adjustSize();
  view_->setMinimumSize(inLogicalPixels(view_->pictureSize(), devicePixelRatioF()));
  view_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void MainWindow::placeAndShow() {
  checkWindowMenu();
  sizeToZoom();
  if (windowPlacementAllowed()) {
    const QRect wanted(QPoint(game_.settings.xpos, game_.settings.ypos), frameGeometry().size());
    move(placeOnScreens(wanted, availableScreenAreas()));
    centrePending_ = !game_.settings.positionSaved;
  }
  if (game_.settings.fullscreen != 0) {
    setFullScreen(true);
  } else {
    show();
  }
}

// The first time the window is on screen its frame exists: measure it, centre a window
// that had no saved position, and check again that the whole window is visible.
void MainWindow::frameKnown() {
  measureFrame();
  if (!windowPlacementAllowed() || isFullScreen() || isMaximized()) return;
  sizeToZoom();
  if (centrePending_) {
    centrePending_ = false;
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
      const QRect area = primary->geometry();
      const QSize outer = frameGeometry().size();
      move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
    }
  }
  move(placeOnScreens(frameGeometry(), availableScreenAreas()));
}

void MainWindow::setZoom(int factor) {
  game_.settings.zoom = static_cast<std::uint8_t>(std::clamp(factor, kMinZoom, kMaxZoom));
  checkWindowMenu();
  if (isMaximized()) showNormal();
  sizeToZoom();
}

// The menu bar goes with the frame: the whole screen shows the picture. F11 or Escape
// brings both back.
void MainWindow::setFullScreen(bool on) {
  game_.settings.fullscreen = on ? 1 : 0;
  checkWindowMenu();
  menuBar()->setVisible(!on);
  if (on) {
    showFullScreen();
  } else {
    showNormal();
    sizeToZoom();
  }
  view_->setFocus();
}

void MainWindow::checkWindowMenu() {
  for (int factor = kMinZoom; factor <= kMaxZoom; ++factor) {
    setMenuCheck(kCmdZoomBase + factor, factor == game_.settings.zoomFactor());
  }
  setMenuCheck(kCmdFullScreen, game_.settings.fullscreen != 0);
}

void MainWindow::fillSkinMenus() {
  fillSkinMenu(*menuBar(), kMusicMenu, kCmdMusicBase, 1, game_.files.dataFolders("musiques"), ".xm");
  fillSkinMenu(*menuBar(), kImageMenu, kCmdImageBase, 1, game_.files.dataFolders("images"), ".gif");
  fillSkinMenu(*menuBar(), kBlocksMenu, kCmdBlocksBase, 1, game_.files.dataFolders("blocs"), ".gif");
}

void MainWindow::checkMenusFromSettings() {
  setMenuCheck(kCmdEffects, game_.settings.sfx != 0);
  checkMenuByText(*menuBar(), kMusicMenu, game_.settings.music);
  checkMenuByText(*menuBar(), kImageMenu, game_.settings.image);
  checkMenuByText(*menuBar(), kBlocksMenu, game_.settings.blocks);
}

void MainWindow::setMenuCheck(int command, bool on) {
  if (QAction* a = findCommand(*menuBar(), command)) a->setChecked(on);
}

void MainWindow::setMenuEnabled(int command, bool on) {
  if (QAction* a = findCommand(*menuBar(), command)) a->setEnabled(on);
}

bool MainWindow::menuChecked(int command) const {
  const QAction* a = findCommand(*menuBar(), command);
  return a != nullptr && a->isChecked();
}

bool MainWindow::menuEnabled(int command) const {
  const QAction* a = findCommand(*menuBar(), command);
  return a != nullptr && a->isEnabled();
}

// ---- keys ----

// The platform's own repeat is replaced by ours; the held keys tell the player's real
// presses and releases from the platform's repeats.
void MainWindow::keyPressed(QKeyEvent* event) {
  keys_.pressed({keyCodeOf(*event), event->key(), event->isAutoRepeat(), event->timestamp()});
}

void MainWindow::keyReleased(QKeyEvent* event) {
  keys_.released({keyCodeOf(*event), event->key(), event->isAutoRepeat(), event->timestamp()});
}

void MainWindow::realKeyPressed(KeyCode code, int qtKey) {
  // The window's own keys: F11 switches full screen, Escape only leaves it.
  if (qtKey == Qt::Key_F11 || (qtKey == Qt::Key_Escape && isFullScreen())) {
    repeat_.stop();
    setFullScreen(!isFullScreen());
    return;
  }
  view_->hideCursorUntilMouseMoves();
  const bool commandKey = commandKeyOf(qtKey) != CommandKey::None;
  // A command key acts once per press; it opens a dialog more often than not.
  if (!commandKey) {
    repeat_.setTiming(game_.settings.repeatDelay, game_.settings.repeatRate);
    repeat_.pressed(code, qtKey);
  }
  input_.keyPressed(code, qtKey);
}

void MainWindow::realKeyReleased(KeyCode code, int qtKey) {
  repeat_.released(code, qtKey);
  input_.keyReleased(code, qtKey);
}

void MainWindow::letGoOfKeys() {
  repeat_.stop();
  keys_.forget();
}

void MainWindow::action(Action action) { applyAction(game_, action); }
void MainWindow::releaseDrop() { releaseDropKey(game_); }
void MainWindow::releaseTurn() { releaseTurnKey(game_); }
void MainWindow::pauseKey() { togglePause(game_); }
void MainWindow::readyKey() { toggleReady(game_); }
void MainWindow::padLost() { pausePadLost(game_); }

void MainWindow::commandKey(CommandKey key) {
  letGoOfKeys();
  switch (key) {
    case CommandKey::Enter:
      if (isNetworkGame(game_)) openChatBox();
      return;
    case CommandKey::F2: return openDialog(kDialogSolo);
    case CommandKey::F3: return openDialog(kDialogCreate);
    case CommandKey::F4: return openDialog(kDialogJoin);
    case CommandKey::F5: return openDialog(kDialogControls);
    case CommandKey::F6: return toggleEffects();
    case CommandKey::F7: return openDialog(kDialogPrefs);
    case CommandKey::None: return;
  }
}

// ---- menu commands ----

void MainWindow::command(int id) {
  switch (id) {
    case kCmdSolo: return openDialog(kDialogSolo);
    case kCmdCreate: return openDialog(kDialogCreate);
    case kCmdJoin: return openDialog(kDialogJoin);
    case kCmdControls: return openDialog(kDialogControls);
    case kCmdPreferences: return openDialog(kDialogPrefs);
    case kCmdDisconnect: return disconnectFlow(game_);
    case kCmdQuit: close(); return;
    case kCmdEffects: return toggleEffects();
    case kCmdFullScreen: return setFullScreen(!isFullScreen());
    default: break;
  }
  if (id > kCmdZoomBase && id <= kCmdZoomBase + kMaxZoom) return setZoom(id - kCmdZoomBase);
  const QAction* item = findCommand(*menuBar(), id);
  if (item == nullptr) return;
  if (inRange(id, kCmdMusicBase)) return chooseMusic(item->text());
  if (inRange(id, kCmdImageBase)) return chooseSkin(game_.settings.image, item->text(), kImageMenu, true);
  if (inRange(id, kCmdBlocksBase)) return chooseSkin(game_.settings.blocks, item->text(), kBlocksMenu, false);
}

void MainWindow::toggleEffects() {
  game_.settings.sfx = game_.settings.sfx ? 0 : 1;
  setMenuCheck(kCmdEffects, game_.settings.sfx != 0);
}

void MainWindow::chooseMusic(const QString& name) {
  toCp1252(name, game_.settings.music, kSkinNameBytes);
  checkMenuByText(*menuBar(), kMusicMenu, game_.settings.music);
  game_.sound->stopMusic();
  if (game_.settings.musicOn()) game_.sound->startMusic();
}

void MainWindow::chooseSkin(char* setting, const QString& name, const char* caption, bool background) {
  game_.busy = true;
  toCp1252(name, setting, kSkinNameBytes);
  checkMenuByText(*menuBar(), caption, setting);
  if (background) {
    screen_.loadBackground();
  } else {
    screen_.loadBlockTiles();
  }
  screen_.repaintAll(true);
  game_.busy = false;
}

// ---- dialogs ----

void MainWindow::openDialog(int kind) {
  if (game_.busy) return;
  letGoOfKeys();
  autoPause(game_);
  game_.busy = true;
  const int result = runDialog(kind);
  game_.busy = false;
  PauseState automatic = PauseState::Auto;
  game_.pause.compare_exchange_strong(automatic, PauseState::None);
  if (result == kDialogOk && kind <= kDialogJoin) return runStartFlow(kind);
  refreshGameView(game_);
}

int MainWindow::runDialog(int kind) {
  const auto resultOf = [](QDialog& dialog) {
    return dialog.exec() == QDialog::Accepted ? kDialogOk : kDialogCancel;
  };
  switch (kind) {
    case kDialogSolo: {
      NewGameDialog dialog(game_, this);
      return resultOf(dialog);
    }
    case kDialogCreate: {
      CreateGameDialog dialog(game_, this);
      return resultOf(dialog);
    }
    case kDialogJoin:
      if (!hooks_.joinDialog) return 0;
      return hooks_.joinDialog(this, joinChoice_) ? kDialogOk : kDialogCancel;
    case kDialogControls: {
      ControlsDialog dialog(game_, joystick_, this);
      return resultOf(dialog);
    }
    case kDialogPrefs: {
      PreferencesDialog dialog(game_, this);
      return resultOf(dialog);
    }
    default:
      return 0;
  }
}

void MainWindow::runStartFlow(int kind) {
  switch (kind) {
    case kDialogSolo: return startSoloFlow(game_);
    case kDialogCreate:
      startCreateFlow(game_);
      startDirectoryTimer();
      return;
    case kDialogJoin: return startJoinFlow(game_, joinChoice_.address, joinChoice_.port);
    default: return;
  }
}

void MainWindow::openChatBox() {
  const int maxPlayers = withTable(game_, [](PlayerTable& t) { return int{t.maxPlayers}; });
  ChatBox box(this, hooks_.consoleLine);
  runOverlay(box, QRect(kChatBoxX, kChatBoxY, chatBoxWidth(maxPlayers), kChatBoxHeight));
}

// A child of this window rather than a window of its own: it cannot drift away from the
// picture (Wayland places no window at given screen coordinates), and it follows every
// change of factor, full screen included. The view and the menus take no input meanwhile,
// as a modal box would have it (the menus are held, not grayed: they look as they did).
int MainWindow::runOverlay(QDialog& box, const QRect& pictureArea) {
  box.setParent(this, Qt::Widget);
  overlay_ = {&box, pictureArea, box.font()};
  placeOverlay();
  view_->setEnabled(false);
  menuBar()->installEventFilter(this);
  // Shown and given the keys here: a box inside a window does not take the focus itself.
  box.setModal(true);
  box.show();
  box.raise();
  for (QWidget* child : box.findChildren<QWidget*>()) {
    if ((child->focusPolicy() & Qt::TabFocus) != 0) {
      child->setFocus(Qt::OtherFocusReason);
      break;
    }
  }
  const int result = box.exec();
  menuBar()->removeEventFilter(this);
  view_->setEnabled(true);
  overlay_ = {};
  view_->setFocus();
  return result;
}

void MainWindow::placeOverlay() {
  if (overlay_.box == nullptr) return;
  const QRect area = view_->viewRectOf(overlay_.pictureArea).translated(view_->mapTo(this, QPoint(0, 0)));
  QFont font = overlay_.font;
  const double scale = static_cast<double>(area.height()) / overlay_.pictureArea.height();
  if (font.pointSizeF() > 0) {
    font.setPointSizeF(font.pointSizeF() * scale);
  } else if (font.pixelSize() > 0) {
    font.setPixelSize(static_cast<int>(font.pixelSize() * scale));
  }
  overlay_.box->setFont(font);
  overlay_.box->setFixedSize(area.size());
  overlay_.box->move(area.topLeft());
}

// ---- the window port ----

void MainWindow::startCountdownTimer() { onWindowThread([this] { countdownTimer_.start(); }); }
void MainWindow::stopCountdownTimer() { onWindowThread([this] { countdownTimer_.stop(); }); }
void MainWindow::startDirectoryTimer() { onWindowThread([this] { directoryTimer_.start(); }); }
void MainWindow::stopDirectoryTimer() { onWindowThread([this] { directoryTimer_.stop(); }); }

void MainWindow::setDisconnectEnabled(bool enabled) {
  onWindowThread([this, enabled] { setMenuEnabled(kCmdDisconnect, enabled); });
}

void MainWindow::fitWindow() {
  onWindowThread([this] { fitWindowNow(); });
}

void MainWindow::fitWindowNow() {
  const int maxPlayers = withTable(game_, [](PlayerTable& t) { return int{t.maxPlayers}; });
  view_->setPictureSize(QSize(clientWidthFor(maxPlayers), kClientHeight));
  sizeToZoom();
  screen_.repaintAll(false);
  // A resize brings a paint with the well; so must a call that left the size as it was,
  // because it runs after the network thread that asked for it has already drawn the
  // players' list, which the repaint above has just covered with the background.
  view_->requestFullRepaint();
}

// The game thread waits here for the player's answer; the window thread asks directly.
// The answer comes back through a promise rather than a blocking queued call: the name
// is handed over the same way, but the race detector can follow a promise and not Qt's
// own semaphore. A call dropped unanswered (the window gone) breaks the promise: no name.
bool MainWindow::editScoreName(int row, char* name) {
  const auto ask = [this, row, name] {
    NameBox box(this, name);
    const bool confirmed = runOverlay(box, nameBoxArea(row)) == QDialog::Accepted;
    if (confirmed) box.takeName(name);
    return confirmed;
  };
  if (QThread::currentThread() == thread()) return ask();
  if (game_.quitting) return false;
  auto answer = std::make_shared<std::promise<bool>>();
  std::future<bool> confirmed = answer->get_future();
  QMetaObject::invokeMethod(this, [ask, answer] { answer->set_value(ask()); }, Qt::QueuedConnection);
  answer.reset();
  try {
    return confirmed.get();
  } catch (const std::future_error&) {
    return false;
  }
}

// Only the calls posted to this window (the name box) are answered while waiting.
void MainWindow::serviceWhileWaiting() {
  if (QThread::currentThread() == thread()) {
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
  }
}

// ---- window messages ----

// Only the normal window's place is kept: not where full screen or maximizing put it, and
// nothing under Wayland, where every window seems to sit at (0, 0).
void MainWindow::moveEvent(QMoveEvent* event) {
  if (!isMinimized() && !isFullScreen() && !isMaximized() && windowPlacementAllowed()) {
    game_.settings.xpos = pos().x();
    game_.settings.ypos = pos().y();
  }
  QMainWindow::moveEvent(event);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  placeOverlay();
}

// The window system shows the window a little later; its frame exists from then on.
void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!exposeWatched_ && windowHandle() != nullptr) {
    exposeWatched_ = true;
    windowHandle()->installEventFilter(this);
  }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == menuBar() && overlay_.box != nullptr) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
      case QEvent::Shortcut:
        return true;
      default:
        break;
    }
  }
  if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
    windowHandle()->removeEventFilter(this);
    QMetaObject::invokeMethod(this, [this] { frameKnown(); }, Qt::QueuedConnection);
  }
  return QMainWindow::eventFilter(watched, event);
}

// The game thread is not waited for here: it sees `quitting` and ends by itself.
void MainWindow::closeEvent(QCloseEvent* event) {
  game_.quitting = true;
  letGoOfKeys();
  QMainWindow::closeEvent(event);
}

}  // namespace pilezo2
