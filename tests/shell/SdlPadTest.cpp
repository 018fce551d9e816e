// Pads and joysticks through SDL, driven by SDL's virtual joysticks: a known pad attached,
// its D-pad and buttons pressed, pulled out and plugged back in; an unknown joystick read
// as the joystick of old; the game's answers through the main window (the piece moves,
// Start pauses, a pad pulled out pauses a solo game only); and the controls dialog,
// which names the pad and binds its buttons.
#include <SDL.h>

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "engine/Engine.h"
#include "engine/TableAccess.h"
#include "resources/templates/DialogTemplates.h"
#include "shell/app/ControlsDialog.h"
#include "shell/app/MainWindow.h"
#include "shell/app/PadButtons.h"
#include "shell/app/SdlJoystick.h"
#include "shell/app/WindowScreen.h"

namespace pilezo2 {
namespace {

using Calls = std::vector<std::string>;
constexpr const char* kPadName = "Pilezo2 Test Pad";
constexpr const char* kStickName = "Pilezo2 Old Stick";

// One virtual device: attached on creation or by attach(), driven through a handle of
// the test's own, detached by detach() or at the end.
class VirtualDevice {
 public:
  explicit VirtualDevice(bool knownPad) : knownPad_(knownPad) {}
  ~VirtualDevice() { detach(); }

  bool attach() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    if (knownPad_) {
      // A virtual game controller gets a mapping from its masks: buttons and axes in the
      // game-controller layer's own order.
      desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
      desc.naxes = SDL_CONTROLLER_AXIS_MAX;
      desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
      desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
      desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
      desc.name = kPadName;
    } else {
      desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
      desc.naxes = 2;
      desc.nbuttons = 4;
      desc.name = kStickName;
    }
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return false;
    handle_ = SDL_JoystickOpen(index);
    instance_ = SDL_JoystickInstanceID(handle_);
    return handle_ != nullptr;
  }

  void detach() {
    if (handle_ == nullptr) return;
    SDL_JoystickClose(handle_);
    handle_ = nullptr;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
      if (SDL_JoystickGetDeviceInstanceID(index) == instance_) SDL_JoystickDetachVirtual(index);
    }
  }

  void button(int button, bool down) { SDL_JoystickSetVirtualButton(handle_, button, down ? 1 : 0); }
  void axis(int axis, int value) { SDL_JoystickSetVirtualAxis(handle_, axis, static_cast<Sint16>(value)); }

 private:
  bool knownPad_;
  SDL_Joystick* handle_ = nullptr;
  SDL_JoystickID instance_ = -1;
};

class SdlFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }
  // The widgets of the fixtures below need the application first.
  QApplication& application = testing::testApplication();
};

// ---- the device layer ----

class SdlPad : public SdlFixture {
 protected:
  SdlJoystick::Handlers recording() {
    return SdlJoystick::Handlers{
        [this](std::uint16_t x, std::uint16_t y) { calls.push_back("moved " + std::to_string(x) + "," + std::to_string(y)); },
        [this](unsigned b) { calls.push_back("down " + std::to_string(b)); },
        [this](unsigned b) { calls.push_back("up " + std::to_string(b)); },
        [this](int b) { calls.push_back(std::string("pad down ") + padButtonName(b)); },
        [this](int b) { calls.push_back(std::string("pad up ") + padButtonName(b)); },
        [this](std::uint32_t held, int x, int, std::int64_t) {
          lastHeld = held;
          lastStickX = x;
          ++padPolls;
        },
        [this] { calls.push_back("lost"); }};
  }
  // The calls of one poll, without the position reports of the old joystick.
  Calls pollOnce(SdlJoystick& device) {
    calls.clear();
    device.poll();
    return calls;
  }

  Calls calls;
  std::uint32_t lastHeld = 0;
  int lastStickX = 0;
  int padPolls = 0;
};

TEST_F(SdlPad, KnownPadReportsItsButtonsAndDirectionAndComesBackAfterBeingPulledOut) {
  VirtualDevice device(true);
  ASSERT_TRUE(device.attach()) << SDL_GetError();
  SdlJoystick pad(recording());
  ASSERT_TRUE(pad.capture());
  EXPECT_TRUE(pad.knownPad());
  EXPECT_EQ(pad.padName(), kPadName);

  device.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  EXPECT_EQ(pollOnce(pad), Calls{"pad down dpleft"});
  EXPECT_EQ(lastHeld, 1u << kPadLeft);
  device.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  EXPECT_EQ(pollOnce(pad), Calls{"pad up dpleft"});
  EXPECT_EQ(lastHeld, 0u);
  device.button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_EQ(pollOnce(pad), Calls{"pad down a"});
  EXPECT_EQ(lastHeld, 1u << kPadA);
  device.button(SDL_CONTROLLER_BUTTON_A, false);
  device.axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
  EXPECT_EQ(pollOnce(pad), Calls{"pad up a"});
  EXPECT_EQ(lastStickX, -30000);

  // Pulled out: reported once, then nothing is polled.
  device.detach();
  EXPECT_EQ(pollOnce(pad), Calls{"lost"});
  EXPECT_FALSE(pad.captured());
  EXPECT_EQ(pad.padName(), "");
  const int polls = padPolls;
  EXPECT_EQ(pollOnce(pad), Calls{});
  EXPECT_EQ(padPolls, polls);

  // Plugged back in: taken at the next poll, its buttons work again.
  ASSERT_TRUE(device.attach());
  pollOnce(pad);
  EXPECT_TRUE(pad.captured());
  EXPECT_TRUE(pad.knownPad());
  device.button(SDL_CONTROLLER_BUTTON_START, true);
  EXPECT_EQ(pollOnce(pad), Calls{"pad down start"});
}

TEST_F(SdlPad, APadPluggedInAfterTheCaptureIsTakenAtTheNextPoll) {
  SdlJoystick pad(recording());
  EXPECT_FALSE(pad.capture());
  VirtualDevice device(true);
  ASSERT_TRUE(device.attach());
  EXPECT_EQ(pollOnce(pad), Calls{});
  EXPECT_TRUE(pad.captured());
  device.button(SDL_CONTROLLER_BUTTON_X, true);
  EXPECT_EQ(pollOnce(pad), Calls{"pad down x"});
  // Let go of by the program: nothing is read any more, and no loss is reported.
  pad.release();
  EXPECT_FALSE(pad.captured());
  device.detach();
  EXPECT_EQ(pollOnce(pad), Calls{});
}

TEST_F(SdlPad, UnknownJoystickKeepsTheAxesAndButtonsOfOld) {
  VirtualDevice device(false);
  ASSERT_TRUE(device.attach());
  SdlJoystick stick(recording());
  ASSERT_TRUE(stick.capture());
  EXPECT_FALSE(stick.knownPad());
  EXPECT_EQ(stick.padName(), kStickName);
  device.axis(0, -32768);
  device.axis(1, 32767);
  EXPECT_EQ(pollOnce(stick), Calls{"moved 0,65535"});
  device.axis(0, 0);
  device.axis(1, 0);
  device.button(2, true);
  EXPECT_EQ(pollOnce(stick), (Calls{"moved 32768,32768", "down 4"}));
  EXPECT_EQ(pollOnce(stick), Calls{"moved 32768,32768"});  // every poll, changed or not
  device.button(2, false);
  EXPECT_EQ(pollOnce(stick), (Calls{"moved 32768,32768", "up 0"}));
  EXPECT_EQ(padPolls, 0);
  device.detach();
  EXPECT_EQ(pollOnce(stick), Calls{"lost"});
}

TEST_F(SdlPad, AListenerTakesTheButtonsEvenWithSteeringOff) {
  VirtualDevice device(true);
  ASSERT_TRUE(device.attach());
  SdlJoystick pad(recording());
  std::vector<int> heard;
  int changes = 0;
  pad.listen([&](int b) { heard.push_back(b); }, [&] { ++changes; });
  EXPECT_EQ(pad.padName(), kPadName);
  device.button(SDL_CONTROLLER_BUTTON_Y, true);
  EXPECT_EQ(pollOnce(pad), Calls{});  // not the game's
  EXPECT_EQ(heard, std::vector<int>{kPadY});
  device.detach();
  pollOnce(pad);
  EXPECT_EQ(pad.padName(), "");
  EXPECT_GE(changes, 1);
  EXPECT_TRUE(std::find(calls.begin(), calls.end(), "lost") == calls.end());  // the game had no pad
  pad.stopListening();
  EXPECT_FALSE(pad.captured());
}

// SDL's event layer would otherwise turn SIGINT and SIGTERM into an SDL_QUIT event that
// nobody reads: the program could no longer be interrupted or terminated.
TEST(SdlSignals, TakingTheJoystickLeavesTerminationSignalsAlone) {
  SDL_ResetHint(SDL_HINT_NO_SIGNAL_HANDLERS);
  SdlJoystick pad(SdlJoystick::Handlers{});
  pad.capture();
  for (const int signal : {SIGINT, SIGTERM}) {
    struct sigaction action {};
    ASSERT_EQ(sigaction(signal, nullptr, &action), 0);
    EXPECT_EQ(action.sa_handler, SIG_DFL) << signal;
  }
}

// ---- through the main window, into a running solo game ----

struct SilentScreen : WindowScreen {
  void paint(QPainter&, const QRect&) override {}
  void repaintAll(bool) override {}
  void loadBackground() override {}
  void loadBlockTiles() override {}
};

class PadInGame : public SdlFixture {
 protected:
  void SetUp() override {
    SdlFixture::SetUp();
    game.window = &window;
    game.settings.repeatDelay = 0;  // one move per push: the counts below stay exact
  }
  void TearDown() override {
    game.quitting = true;
    stopGameThread(game);
    SdlFixture::TearDown();
  }
  void startSolo() {
    withTable(game, [](PlayerTable& t) {
      t.maxPlayers = 0;
      t.local().ready = 1;
    });
    startGame(game);
    ASSERT_TRUE(localPlaying(game));
  }
  int leftmostColumn() {
    std::lock_guard<std::mutex> hold(game.engineLock);
    int column = kWellColumns;
    for (const Cell& cell : game.piece.cells) column = std::min(column, int{cell.column});
    return column;
  }
  void press(VirtualDevice& device, int button) {
    device.button(button, true);
    pad.poll();
    device.button(button, false);
    pad.poll();
  }

  Game game;
  SilentScreen screen;
  SdlJoystick pad{SdlJoystick::Handlers{
      nullptr, nullptr, nullptr,
      [this](int b) { window.pad().buttonDown(b); },
      [this](int b) { window.pad().buttonUp(b); },
      [this](std::uint32_t held, int x, int y, std::int64_t ms) { window.pad().polled(held, x, y, ms); },
      [this] { window.pad().lost(); }}};
  MainWindow window{game, screen, pad};
};

TEST_F(PadInGame, DPadMovesStartPausesAndAPadPulledOutPausesTheSoloGame) {
  VirtualDevice device(true);
  ASSERT_TRUE(device.attach());
  ASSERT_TRUE(pad.capture());
  startSolo();
  const int column = leftmostColumn();
  press(device, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_EQ(leftmostColumn(), column - 1);
  press(device, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  press(device, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(leftmostColumn(), column + 1);

  press(device, SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(game.pause, PauseState::Key);
  press(device, SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(game.pause, PauseState::None);

  device.detach();
  pad.poll();
  EXPECT_EQ(game.pause, PauseState::Key);
  // Plugged back, the pad's Start ends the pause.
  ASSERT_TRUE(device.attach());
  pad.poll();
  press(device, SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(game.pause, PauseState::None);
}

TEST_F(PadInGame, APadPulledOutWhileAMenuPausedTheGameKeepsItPaused) {
  VirtualDevice device(true);
  ASSERT_TRUE(device.attach());
  ASSERT_TRUE(pad.capture());
  startSolo();
  autoPause(game);
  device.detach();
  pad.poll();
  autoResume(game);
  EXPECT_EQ(game.pause, PauseState::Key);
}

TEST_F(PadInGame, APadPulledOutInANetworkGameDoesNotPauseIt) {
  VirtualDevice device(true);
  ASSERT_TRUE(device.attach());
  ASSERT_TRUE(pad.capture());
  startSolo();
  withTable(game, [](PlayerTable& t) { t.maxPlayers = 2; });
  device.detach();
  pad.poll();
  EXPECT_EQ(game.pause, PauseState::None);
  EXPECT_EQ(game.pausesLeft, 3);
}

// ---- the controls dialog ----

class PadControls : public SdlFixture {
 protected:
  SdlJoystick pad{SdlJoystick::Handlers{}};
  Game game;
};

TEST_F(PadControls, ShowsThePadAndBindsAButtonToTheFocusedRow) {
  ControlsDialog dialog(game, pad, nullptr);
  EXPECT_EQ(dialogItem<QLabel>(dialog, 1018)->text(), "Aucune manette");
  EXPECT_EQ(dialogItem<QLineEdit>(dialog, 1032)->text(), "B");      // turn left
  EXPECT_EQ(dialogItem<QLineEdit>(dialog, 1035)->text(), "X / Y");  // instant drop

  VirtualDevice device(true);
  ASSERT_TRUE(device.attach());
  pad.poll();
  EXPECT_EQ(dialogItem<QLabel>(dialog, 1018)->text(), QString("Manette : ") + kPadName);

  dialog.show();
  QApplication::setActiveWindow(&dialog);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  dialogItem<QLineEdit>(dialog, 1012)->setFocus();  // the turn-left row
  device.button(SDL_CONTROLLER_BUTTON_Y, true);
  pad.poll();
  EXPECT_EQ(dialogItem<QLineEdit>(dialog, 1032)->text(), "Y");
  EXPECT_EQ(dialogItem<QLineEdit>(dialog, 1012)->text(), "Ctrl");  // the key stays
  EXPECT_STREQ(game.settings.padTurnLeft, "");                       // only on OK
  dialogItem<QPushButton>(dialog, kIdOk)->click();
  EXPECT_STREQ(game.settings.padTurnLeft, "y");
  EXPECT_EQ(game.settings.turnLeft, 0x1D);
}

TEST_F(PadControls, DeleteInAPadEditGivesBackTheStandardButtonsAndCancelKeepsAll) {
  std::strcpy(game.settings.padPause, "back");
  {
    ControlsDialog dialog(game, pad, nullptr);
    auto* pauseEdit = dialogItem<QLineEdit>(dialog, 1036);
    EXPECT_EQ(pauseEdit->text(), "Back");
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(pauseEdit, &del);
    EXPECT_EQ(pauseEdit->text(), "Start");
    dialogItem<QPushButton>(dialog, kIdCancel)->click();
    EXPECT_STREQ(game.settings.padPause, "back");
  }
  EXPECT_FALSE(pad.captured());  // the dialog's listening ended with it
  ControlsDialog dialog(game, pad, nullptr);
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(dialogItem<QLineEdit>(dialog, 1036), &del);
  dialogItem<QPushButton>(dialog, kIdOk)->click();
  EXPECT_STREQ(game.settings.padPause, "");
  EXPECT_EQ(game.settings.pause, 25);  // Delete was no key binding
}

}  // namespace
}  // namespace pilezo2
