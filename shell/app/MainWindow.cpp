#include "shell/app/MainWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QThread>
#include <algorithm>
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
#include "shell/app/WindowScreen.h"
#include "base/text/QtCp1252.h"

namespace pilezo2 {
namespace {

constexpr int kSkinNameBytes = 64;

bool inRange(int id, int base) { return id >= base && id < base + kCmdRangeSize; }

}  // namespace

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
      repeat_([this](KeyCode code, int qtKey) { input_.keyPressed(code, qtKey); }) {
  setWindowTitle(QStringLiteral("Pilezo2"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setCentralWidget(view_);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  buildMainMenu(*menuBar());
  connect(menuBar(), &QMenuBar::triggered, this, [this](QAction* a) { command(commandOf(a)); });
  // An open menu pauses a solo game until the last menu closes. An item that opened a
  // dialog hands the pause on to it: the dialog's end resumes the game.
  new MenuLoop(*menuBar(), [this] { autoPause(game_); }, [this] {
    if (!game_.busy) autoResume(game_);
  });
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
          [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive) repeat_.stop();
            setAppActive(game_, state == Qt::ApplicationActive);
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

MainWindow::~MainWindow() = default;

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

void MainWindow::fillSkinMenus() {
  fillSkinMenu(*menuBar(), kMusicMenu, kCmdMusicBase, 1, "musiques", ".xm");
  fillSkinMenu(*menuBar(), kImageMenu, kCmdImageBase, 1, "images", ".gif");
  fillSkinMenu(*menuBar(), kBlocksMenu, kCmdBlocksBase, 1, "blocs", ".gif");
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

void MainWindow::keyPressed(QKeyEvent* event) {
  // The platform's own repeat is replaced by ours.
  if (event->isAutoRepeat()) return;
  view_->hideCursorUntilMouseMoves();
  const KeyCode code = keyCodeOf(*event);
  const bool commandKey = commandKeyOf(event->key()) != CommandKey::None;
  // A command key acts once per press; it opens a dialog more often than not.
  if (!commandKey) repeat_.pressed(code, event->key());
  input_.keyPressed(code, event->key());
}

void MainWindow::keyReleased(QKeyEvent* event) {
  if (event->isAutoRepeat()) return;
  const KeyCode code = keyCodeOf(*event);
  repeat_.released(code, event->key());
  input_.keyReleased(code, event->key());
}

void MainWindow::action(Action action) { applyAction(game_, action); }
void MainWindow::releaseDrop() { releaseDropKey(game_); }
void MainWindow::releaseTurn() { releaseTurnKey(game_); }
void MainWindow::pauseKey() { togglePause(game_); }
void MainWindow::readyKey() { toggleReady(game_); }

void MainWindow::commandKey(CommandKey key) {
  repeat_.stop();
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
    default: break;
  }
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
  repeat_.stop();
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
  const QPoint topLeft = view_->mapToGlobal(QPoint(kChatBoxX, kChatBoxY));
  ChatBox box(this, QRect(topLeft, QSize(chatBoxWidth(maxPlayers), kChatBoxHeight)),
              hooks_.consoleLine);
  box.exec();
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
  view_->setFixedSize(clientWidthFor(maxPlayers), kClientHeight);
  adjustSize();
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
    NameBox box(this, view_->mapToGlobal(nameBoxOffset(row)), name);
    const bool confirmed = box.exec() == QDialog::Accepted;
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

void MainWindow::moveEvent(QMoveEvent* event) {
  if (!isMinimized()) {
    game_.settings.xpos = pos().x();
    game_.settings.ypos = pos().y();
  }
  QMainWindow::moveEvent(event);
}

// The game thread is not waited for here: it sees `quitting` and ends by itself.
void MainWindow::closeEvent(QCloseEvent* event) {
  game_.quitting = true;
  repeat_.stop();
  QMainWindow::closeEvent(event);
}

}  // namespace pilezo2
