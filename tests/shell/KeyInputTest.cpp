// Key codes, the order of bindings, the command keys and the joystick rules.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <vector>

#include "shell/app/InputHandler.h"
#include "shell/app/KeyCodes.h"

namespace pilezo2 {
namespace {

constexpr std::uint32_t kEvdevLeftCtrl = 29, kEvdevRightCtrl = 97, kEvdevLeft = 105,
                        kEvdevP = 25, kEvdevKpEnter = 96;

// Each evdev code is offset by kEvdevOffset and paired with Qt::Key_unknown, so only the scan code
// can decide; the two Ctrl keys give 0x1D and 0x11D, the same low byte with 0x100 added for the
// right one.
TEST(KeyCodes, ScanCodesGiveTheNineBitCode) {
  struct Case {
    std::uint32_t evdev;
    KeyCode code;
  };
  const Case cases[] = {{kEvdevLeft, 0x14B},    {106, 0x14D},       {103, 0x148}, {108, 0x150},
                        {kEvdevLeftCtrl, 0x1D}, {kEvdevRightCtrl, 0x11D}, {42, 0x2A},
                        {54, 0x36},             {kEvdevP, 0x19},    {kEvdevKpEnter, 0x11C},
                        {100, 0x138},           {88, 0x58},         {125, 0x15B}};
  for (const Case& c : cases) {
    // Streaming the evdev number names the failing case in the message.
    EXPECT_EQ(keyCodeOf(c.evdev + kEvdevOffset, Qt::Key_unknown, false), c.code) << c.evdev;
  }
}

// Both events report Qt::Key_Control with the same modifier, so only their native scan codes tell
// them apart; this goes through the QKeyEvent overload of keyCodeOf, and keyName must then give
// the two codes distinct names.
TEST(KeyCodes, RightCtrlIsNotLeftCtrl) {
  const QKeyEvent left(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier,
                       kEvdevLeftCtrl + kEvdevOffset, 0, 0);
  const QKeyEvent right(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier,
                        kEvdevRightCtrl + kEvdevOffset, 0, 0);
  EXPECT_EQ(keyCodeOf(left), 0x1D);
  EXPECT_EQ(keyCodeOf(right), 0x11D);
  EXPECT_EQ(keyName(0x11D), "Right Ctrl");
  EXPECT_EQ(keyName(0x1D), "Ctrl");
}

// Scan code 0 makes the Qt key and the keypad flag decide: lowercase 'p' gives the same 0x19 as
// Qt::Key_P, keypad Left gives 0x4B without the 0x100 that plain Left carries (0x14B), and a dead
// key maps to kNoKeyCode.
TEST(KeyCodes, WithoutScanCodeTheQtKeyDecides) {
  struct Case {
    int key;
    bool keypad;
    KeyCode code;
  };
  const Case cases[] = {{Qt::Key_Left, false, 0x14B}, {Qt::Key_Up, false, 0x148},
                        {Qt::Key_Down, false, 0x150}, {Qt::Key_Right, false, 0x14D},
                        {Qt::Key_Control, false, 0x1D}, {Qt::Key_Shift, false, 0x2A},
                        {Qt::Key_P, false, 0x19},     {'p', false, 0x19},
                        {Qt::Key_Left, true, 0x4B},   {Qt::Key_Enter, true, 0x11C},
                        {Qt::Key_F1, false, 0x3B},    {Qt::Key_Dead_Grave, false, kNoKeyCode}};
  for (const Case& c : cases) EXPECT_EQ(keyCodeOf(0, c.key, c.keypad), c.code) << c.key;
  // A scan code that maps to nothing falls back as well.
  EXPECT_EQ(keyCodeOf(250 + kEvdevOffset, Qt::Key_Left, false), 0x14B);
}

TEST(KeyCodes, NamesAreReadable) {
  EXPECT_EQ(keyName(0x14B), "Left");
  EXPECT_EQ(keyName(0x148), "Up");
  EXPECT_EQ(keyName(0x2A), "Shift");
  EXPECT_EQ(keyName(0x19), "P");
  EXPECT_EQ(keyName(0x39), "Space");
  EXPECT_EQ(keyName(0x3C), "F2");
}

// What the handler asked for, in order.
struct Recorder : InputTarget {
  // Each call is kept as text, with actions as their enum's integer, so one vector comparison
  // checks both the values and their order.
  std::vector<std::string> calls;
  void action(Action a) override { calls.push_back("action " + std::to_string(int(a))); }
  void releaseDrop() override { calls.push_back("releaseDrop"); }
  void releaseTurn() override { calls.push_back("releaseTurn"); }
  void pauseKey() override { calls.push_back("pause"); }
  void readyKey() override { calls.push_back("ready"); }
  void commandKey(CommandKey k) override { calls.push_back("command " + std::to_string(int(k))); }
};

// settings and target are declared before input, so both exist when the handler is built; the
// tests change settings after construction and expect the handler to see it.
class Input : public ::testing::Test {
 protected:
  using Calls = std::vector<std::string>;
  Settings settings;
  Recorder target;
  InputHandler input{settings, target};
};

// Pressed in this order, the default keys give actions 0 to 5 and then pause; the final right Ctrl
// (0x11D) adds nothing, because only 0x1D is bound.
TEST_F(Input, DefaultKeysGiveTheirActions) {
  input.keyPressed(0x150, Qt::Key_Down);
  input.keyPressed(0x2A, Qt::Key_Shift);
  input.keyPressed(0x14B, Qt::Key_Left);
  input.keyPressed(0x14D, Qt::Key_Right);
  input.keyPressed(0x1D, Qt::Key_Control);
  input.keyPressed(0x148, Qt::Key_Up);
  input.keyPressed(0x19, Qt::Key_P);
  input.keyPressed(0x11D, Qt::Key_Control);  // right Ctrl is not bound
  EXPECT_EQ(target.calls, (Calls{"action 0", "action 1", "action 2", "action 3", "action 4",
                                 "action 5", "pause"}));
}

// With 0x1E on three bindings, moveLeft wins (action 2); once it is cleared turnRight wins (action
// 5), then pause; of moveDown and moveFall on 0x1F, only action 0 comes, so moveDown is checked
// first.
TEST_F(Input, FirstBindingInOrderWins) {
  settings.pause = settings.turnRight = settings.moveLeft = 0x1E;
  input.keyPressed(0x1E, Qt::Key_A);
  settings.moveLeft = 0;
  input.keyPressed(0x1E, Qt::Key_A);
  settings.turnRight = 0;
  input.keyPressed(0x1E, Qt::Key_A);
  settings.moveDown = settings.moveFall = 0x1F;
  input.keyPressed(0x1F, Qt::Key_S);
  EXPECT_EQ(target.calls, (Calls{"action 2", "action 5", "pause", "action 0"}));
}

// Return (0x1C) and keypad Enter (0x11C) both give command 1, F2 command 2 and F7 command 7, even
// though game bindings sit on their codes.
TEST_F(Input, CommandKeysAreNeverGameKeys) {
  // Bindings on the scan codes of Enter, F2 and F7 do nothing as game keys.
  settings.moveLeft = 0x1C;
  settings.moveRight = 0x3C;
  settings.pause = 0x41;
  input.keyPressed(0x1C, Qt::Key_Return);
  input.keyPressed(0x11C, Qt::Key_Enter);
  input.keyPressed(0x3C, Qt::Key_F2);
  input.keyPressed(0x41, Qt::Key_F7);
  EXPECT_EQ(target.calls, (Calls{"command 1", "command 1", "command 2", "command 7"}));
}

// Releases of Down and Shift end the drop, and releases of Ctrl and Up end the turn; pressing
// Space records nothing, and only its release gives ready.
TEST_F(Input, ReleasesEndDropsTurnsAndToggleReadyOnSpace) {
  input.keyReleased(0x150, Qt::Key_Down);
  input.keyReleased(0x2A, Qt::Key_Shift);
  input.keyReleased(0x1D, Qt::Key_Control);
  input.keyReleased(0x148, Qt::Key_Up);
  input.keyPressed(0x39, Qt::Key_Space);
  input.keyReleased(0x39, Qt::Key_Space);
  EXPECT_EQ(target.calls, (Calls{"releaseDrop", "releaseDrop", "releaseTurn", "releaseTurn", "ready"}));
}

// Axes run from 0 to 65535 with 32768 at rest: x up to 4095 moves left, 4096 is neutral, 61440 and
// above moves right; y at 61440 gives action 0 with no releaseDrop, while 61439 releases the drop.
// Both lower corners give no call at all.
TEST_F(Input, StickMovesWithDeadDiagonals) {
  struct Case {
    std::uint16_t x, y;
    Calls calls;
  };
  const Case cases[] = {
      {0, 32768, {"action 2", "releaseDrop"}},
      {4095, 0, {"action 2", "releaseDrop"}},
      {4096, 32768, {"releaseDrop"}},
      {61440, 32768, {"action 3", "releaseDrop"}},
      {32768, 61440, {"action 0"}},
      {32768, 61439, {"releaseDrop"}},
      {0, 65535, {}},       // down-left: nothing at all
      {65535, 65535, {}},   // down-right
  };
  for (const Case& c : cases) {
    target.calls.clear();
    input.stickMoved(c.x, c.y);
    EXPECT_EQ(target.calls, c.calls) << c.x << "," << c.y;
  }
}

// Buttons arrive as a bit mask: 1 gives action 4, 2 gives action 5, 4 and 8 add action 1 after
// their turn, and 3 gives both turns in bit order.
TEST_F(Input, StickButtons) {
  const struct {
    unsigned buttons;
    Calls calls;
  } cases[] = {
      {1, {"action 4"}},
      {2, {"action 5"}},
      {4, {"action 4", "action 1"}},  // button 3 turns and drops with one press
      {8, {"action 5", "action 1"}},
      {3, {"action 4", "action 5"}},
  };
  for (const auto& c : cases) {
    target.calls.clear();
    input.stickButtonsDown(c.buttons);
    EXPECT_EQ(target.calls, c.calls) << c.buttons;
  }
  target.calls.clear();
  // Releasing every button ends the turn with a single releaseTurn call.
  input.stickButtonsUp(0);
  EXPECT_EQ(target.calls, Calls{"releaseTurn"});
}

// With useJoy at 0, moves, presses and releases all give no call.
TEST_F(Input, StickIgnoredWhenSteeringIsOff) {
  settings.useJoy = 0;
  input.stickMoved(0, 32768);
  input.stickMoved(32768, 65535);
  input.stickButtonsDown(4);
  input.stickButtonsUp(0);
  EXPECT_TRUE(target.calls.empty());
}

}  // namespace
}  // namespace pilezo2
