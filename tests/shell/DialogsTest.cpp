// The game dialogs: initial values, the checks and their messages, what OK stores and
// in which order, and that Cancel stores nothing.
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <vector>

#include "ShellTestSupport.h"
#include "engine/Game.h"
#include "resources/templates/DialogTemplates.h"
#include "shell/app/ControlsDialog.h"
#include "shell/app/CreateGameDialog.h"
#include "shell/app/DialogMessages.h"
#include "shell/app/JoystickControl.h"
#include "shell/app/KeyCodes.h"
#include "shell/app/NewGameDialog.h"
#include "shell/app/PreferencesDialog.h"

namespace pilezo2 {
namespace {

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override { testing::testApplication(); }

  // Messages shown instead of a modal box.
  void watch(ShellDialog& dialog) {
    // Warnings go into a list instead of a modal box, so a test can check them without blocking.
    dialog.setWarningSink([this](QWidget*, const QString& text) { warnings.push_back(text); });
  }
  static void clickOk(QDialog& dialog) { dialogItem<QPushButton>(dialog, kIdOk)->click(); }
  // The message constants hold single-byte text, so they are decoded as Latin-1 before being
  // compared.
  static QString text(const char* cp1252) { return QString::fromLatin1(cp1252); }

  Game game;
  std::vector<QString> warnings;
};

// ---- dialog 103 ----

TEST_F(Dialogs, NewGameOpensOnTheLastLevelAndHeight) {
  game.settings.gameLevel = 7;
  game.settings.gameHeight = 3;
  NewGameDialog dialog(game, nullptr);
  EXPECT_EQ(dialog.windowTitle(), "Nouvelle partie");
  EXPECT_EQ(dialogItem<QComboBox>(dialog, 1008)->currentText(), "7");
  // The level list holds 0 to 20 (21 items) and the height list holds 0 to 15 (16 items).
  EXPECT_EQ(dialogItem<QComboBox>(dialog, 1008)->count(), 21);
  EXPECT_EQ(dialogItem<QComboBox>(dialog, 1010)->currentText(), "3");
  EXPECT_EQ(dialogItem<QComboBox>(dialog, 1010)->count(), 16);
}

TEST_F(Dialogs, NewGameReadsTwoCharactersOfTheLevel) {
  struct Case {
    const char* level;
    const char* height;
    bool accepted;
    int storedLevel;
    const char* message;
  };
  // Only the first two characters typed are read, so "123" becomes 12. The level is stored before
  // the height is checked, so a height of 16 is refused after level 20 has already been kept.
  const Case cases[] = {
      {"25", "0", false, 4, kLevelMessage},   // refused, nothing stored
      {"123", "5", true, 12, nullptr},        // read as 12
      {"", "", true, 0, nullptr},             // empty reads as 0
      {"20", "16", false, 20, kHeightMessage},  // the level is stored before the height check
  };
  for (const Case& c : cases) {
    game.settings.gameLevel = 4;
    warnings.clear();
    NewGameDialog dialog(game, nullptr);
    watch(dialog);
    dialogItem<QComboBox>(dialog, 1008)->setEditText(c.level);
    dialogItem<QComboBox>(dialog, 1010)->setEditText(c.height);
    clickOk(dialog);
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.level;
    EXPECT_EQ(game.settings.gameLevel, c.storedLevel) << c.level;
    if (c.message) {
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_EQ(warnings[0], text(c.message));
    } else {
      EXPECT_TRUE(warnings.empty());
    }
  }
}

TEST_F(Dialogs, NewGameOkSetsUpASoloGame) {
  // Network counts are set first so the test can show that OK resets them.
  game.players.maxPlayers = 4;
  game.players.playerCount = 3;
  NewGameDialog dialog(game, nullptr);
  // The lists begin at 0, so index 9 is level 9 and index 15 is height 15.
  dialogItem<QComboBox>(dialog, 1008)->setCurrentIndex(9);
  dialogItem<QComboBox>(dialog, 1010)->setCurrentIndex(15);
  clickOk(dialog);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(game.players.maxPlayers, 0);
  EXPECT_EQ(game.players.playerCount, 0);
  EXPECT_EQ(game.local().ready, 1);
  EXPECT_EQ(game.level, 9);
  EXPECT_EQ(game.height, 15);
  EXPECT_EQ(game.settings.gameHeight, 15);
}

// ---- dialog 104 ----

class CreateDialog : public Dialogs {
 protected:
  // The local player starts ready, so the network test can show that OK clears it.
  void SetUp() override {
    Dialogs::SetUp();
    std::strcpy(game.settings.nick, "Alice");
    game.local().ready = 1;
  }
  void fill(CreateGameDialog& d, const char* name, const char* port, const char* players) {
    dialogItem<QLineEdit>(d, 1000)->setText(name);
    // Clearing the default-port box enables the port edit, so the port that was typed is the one
    // read.
    dialogItem<QCheckBox>(d, 1002)->setChecked(false);
    dialogItem<QLineEdit>(d, 1001)->setText(port);
    dialogItem<QComboBox>(d, 1007)->setEditText(players);
  }
};

// Port 5002 opens with the default box ticked and the port edit disabled. The nickname edit takes
// at most eight characters.
TEST_F(CreateDialog, OpensWithTheSettings) {
  std::strcpy(game.settings.netName, "Partie");
  game.settings.players = 5;
  game.settings.netLevel = 10;
  game.settings.netHeight = 2;
  game.settings.isPublic = 0;
  CreateGameDialog dialog(game, nullptr);
  // The literal is split because \x keeps reading hex digits, and "\xe9er" would take the 'e' into
  // the escape.
  EXPECT_EQ(dialog.windowTitle(), QString::fromLatin1("Cr\xe9" "er une partie en r\xe9seau"));
  EXPECT_EQ(dialogItem<QLineEdit>(dialog, 1000)->text(), "Partie");
  EXPECT_EQ(dialogItem<QLineEdit>(dialog, 1001)->text(), "5002");
  EXPECT_FALSE(dialogItem<QLineEdit>(dialog, 1001)->isEnabled());
  EXPECT_TRUE(dialogItem<QCheckBox>(dialog, 1002)->isChecked());
  EXPECT_FALSE(dialogItem<QCheckBox>(dialog, 1003)->isChecked());
  EXPECT_EQ(dialogItem<QComboBox>(dialog, 1007)->currentText(), "5");
  EXPECT_EQ(dialogItem<QComboBox>(dialog, 1008)->currentText(), "10");
  EXPECT_EQ(dialogItem<QComboBox>(dialog, 1010)->currentText(), "2");
  EXPECT_EQ(dialogItem<QLineEdit>(dialog, 1006)->text(), "Alice");
  EXPECT_EQ(dialogItem<QLineEdit>(dialog, 1006)->maxLength(), 8);
}

// The empty name is refused first, so the invalid port and player count are never read and the
// port keeps its 5002.
TEST_F(CreateDialog, EmptyNameIsRefusedBeforeAnythingIsRead) {
  CreateGameDialog dialog(game, nullptr);
  watch(dialog);
  fill(dialog, "", "70000", "99");
  dialogItem<QLineEdit>(dialog, 1006)->setText("");
  clickOk(dialog);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], text(kGameNameMessage));
  EXPECT_EQ(game.settings.port, 5002);
  EXPECT_NE(dialog.result(), QDialog::Accepted);
}

// A port is taken whole and only from 1 to 65535: anything else is refused with its
// message and the dialog stays open, never cut to 16 bits or to five digits.
TEST_F(CreateDialog, PortOutsideOneTo65535IsRefused) {
  const struct {
    const char* typed;
    bool accepted;
    std::uint16_t stored;
  } cases[] = {{"70000", false, 6000},  {"123456", false, 6000}, {"65536", false, 6000},
               {"99999", false, 6000},  {"0", false, 6000},      {"", false, 6000},
               {"12a", false, 6000},    {"5003", true, 5003},    {"65535", true, 65535},
               {"1", true, 1},          {"05002", true, 5002}};
  // A leading zero is allowed, so "05002" gives 5002. netName is reset on each pass to show that
  // it is stored again before the port is checked.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    game.settings.port = 6000;
    game.settings.netName[0] = '\0';
    warnings.clear();
    CreateGameDialog dialog(game, nullptr);
    watch(dialog);
    fill(dialog, "Partie", c.typed, "4");
    clickOk(dialog);
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
    EXPECT_EQ(game.settings.port, c.stored);
    EXPECT_STREQ(game.settings.netName, "Partie") << "stored before the port is read";
    if (c.accepted) {
      EXPECT_TRUE(warnings.empty());
    } else {
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_EQ(warnings[0], text(kPortMessage));
      EXPECT_EQ(game.settings.players, 2) << "nothing after the port is read";
    }
  }
}

// Ticking the box sets 5002 and disables the edit; unticking it enables the edit again and leaves
// 5002 there.
TEST_F(CreateDialog, DefaultPortBox) {
  game.settings.port = 6000;
  CreateGameDialog dialog(game, nullptr);
  auto* box = dialogItem<QCheckBox>(dialog, 1002);
  auto* port = dialogItem<QLineEdit>(dialog, 1001);
  EXPECT_FALSE(box->isChecked());
  EXPECT_TRUE(port->isEnabled());
  EXPECT_EQ(port->text(), "6000");
  box->click();
  EXPECT_EQ(port->text(), "5002");
  EXPECT_FALSE(port->isEnabled());
  box->click();
  EXPECT_TRUE(port->isEnabled());
  EXPECT_EQ(port->text(), "5002");
}

// Name, port and public flag are stored in order before nine players is refused, so players stays
// 2. The second OK stores 3 players and then fails on the empty nickname.
TEST_F(CreateDialog, ValuesBeforeAFailedCheckStayStored) {
  CreateGameDialog dialog(game, nullptr);
  watch(dialog);
  fill(dialog, "Ma partie", "6001", "9");
  dialogItem<QCheckBox>(dialog, 1003)->setChecked(false);
  clickOk(dialog);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], text(kPlayersMessage));
  EXPECT_STREQ(game.settings.netName, "Ma partie");
  EXPECT_EQ(game.settings.port, 6001);
  EXPECT_EQ(game.settings.isPublic, 0);
  EXPECT_EQ(game.settings.players, 2);

  warnings.clear();
  dialogItem<QComboBox>(dialog, 1007)->setEditText("3");
  dialogItem<QLineEdit>(dialog, 1006)->setText("");
  clickOk(dialog);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], text(kNicknameMessage));
  EXPECT_EQ(game.settings.players, 3);
}

// A created network game leaves the local player not ready, with id 0 and the new nickname, and
// one player out of the chosen maximum.
TEST_F(CreateDialog, OkLeavesThePlayerNotReadyInANetworkGame) {
  CreateGameDialog dialog(game, nullptr);
  fill(dialog, "Partie", "5002", "6");
  dialogItem<QComboBox>(dialog, 1008)->setEditText("14");
  dialogItem<QComboBox>(dialog, 1010)->setEditText("7");
  dialogItem<QLineEdit>(dialog, 1006)->setText("Bob");
  clickOk(dialog);
  ASSERT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(game.local().ready, 0);
  EXPECT_EQ(game.local().id, 0);
  EXPECT_STREQ(game.local().name, "Bob");
  EXPECT_STREQ(game.settings.nick, "Bob");
  EXPECT_EQ(game.players.maxPlayers, 6);
  EXPECT_EQ(game.players.playerCount, 1);
  EXPECT_EQ(game.level, 14);
  EXPECT_EQ(game.height, 7);
}

// ---- dialog 108 ----

struct CountingJoystick : JoystickControl {
  int captures = 0, releases = 0;
  // Returns false after counting, as if no joystick were found.
  bool capture() override { return ++captures, false; }
  void release() override { ++releases; }
};

class Controls : public Dialogs {
 protected:
  static void press(QWidget* edit, int qtKey, std::uint32_t evdev) {
    // The Qt key gives the name shown, and the evdev code plus kEvdevOffset gives the scan code
    // that is stored.
    QKeyEvent event(QEvent::KeyPress, qtKey, Qt::NoModifier, evdev + kEvdevOffset, 0, 0);
    QApplication::sendEvent(edit, &event);
  }
  CountingJoystick joystick;
};

// Right Ctrl is stored as the left Ctrl code 0x1D plus 0x100, that is 0x11D, and only when OK is
// clicked. Move left keeps its default 0x14B.
TEST_F(Controls, RightCtrlIsCapturedAsExtended) {
  ControlsDialog dialog(game, joystick, nullptr);
  auto* turnLeft = dialogItem<QLineEdit>(dialog, 1012);
  EXPECT_EQ(turnLeft->text(), "Ctrl");
  press(turnLeft, Qt::Key_Control, 97);
  EXPECT_EQ(turnLeft->text(), "Right Ctrl");
  EXPECT_EQ(game.settings.turnLeft, 0x1D);  // only on OK
  clickOk(dialog);
  EXPECT_EQ(game.settings.turnLeft, 0x11D);
  EXPECT_EQ(game.settings.moveLeft, 0x14B);
}

TEST_F(Controls, TabMovesTheFocusAndBindsNothing) {
  ControlsDialog dialog(game, joystick, nullptr);
  // The dialog must be shown and active for Tab to move the focus and for focusWidget to report
  // it.
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  auto* moveLeft = dialogItem<QLineEdit>(dialog, 1009);
  moveLeft->setFocus();
  QTest::keyClick(moveLeft, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), dialogItem<QLineEdit>(dialog, 1011));
  press(dialogItem<QLineEdit>(dialog, 1011), Qt::Key_F2, 60);   // F2 is never captured
  press(dialogItem<QLineEdit>(dialog, 1011), Qt::Key_Escape, 1);  // Escape cancels
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(moveLeft->text(), "Left");
  EXPECT_EQ(dialogItem<QLineEdit>(dialog, 1011)->text(), "Right");
  EXPECT_EQ(game.settings.moveRight, 0x14D);
}

TEST_F(Controls, CancelKeepsEveryBinding) {
  const Settings before = game.settings;
  ControlsDialog dialog(game, joystick, nullptr);
  // These presses change what the edits show, and Cancel must drop them all, the joystick box
  // included, without releasing the joystick.
  press(dialogItem<QLineEdit>(dialog, 1009), Qt::Key_A, 30);
  press(dialogItem<QLineEdit>(dialog, 1015), Qt::Key_B, 48);
  dialogItem<QCheckBox>(dialog, 1016)->setChecked(false);
  dialogItem<QPushButton>(dialog, kIdCancel)->click();
  EXPECT_EQ(game.settings.moveLeft, before.moveLeft);
  EXPECT_EQ(game.settings.pause, before.pause);
  EXPECT_EQ(game.settings.useJoy, 1);
  EXPECT_EQ(joystick.releases, 0);
}

// A key another action holds is refused with that action's name, whichever edit it was
// pressed in; the binding stays, and a key freed by rebinding its action can be taken.
TEST_F(Controls, AKeyAnotherActionUsesIsRefusedNamingThatAction) {
  // Each case presses, in one edit, a key that a different action already holds, together with the
  // name of that action as the message must show it.
  const struct {
    int edit;
    int qtKey;
    std::uint32_t evdev;
    const char* holder;
  } cases[] = {
      {1009, Qt::Key_Control, 29, "Pivoter \xe0 gauche"},     // left Ctrl turns left
      {1015, Qt::Key_Up, 103, "Pivoter \xe0 droite"},         // Up turns right
      {1013, Qt::Key_P, 25, "Pause"},
      {1012, Qt::Key_Shift, 42, "Chute instantann\xe9" "e"},  // left Shift drops
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.holder);
    warnings.clear();
    const Settings before = game.settings;
    ControlsDialog dialog(game, joystick, nullptr);
    watch(dialog);
    auto* edit = dialogItem<QLineEdit>(dialog, c.edit);
    const QString shown = edit->text();
    press(edit, c.qtKey, c.evdev);
    ASSERT_EQ(warnings.size(), 1u);
    // The refusal names the action that holds the key, set between « and ».
    EXPECT_EQ(warnings[0], QString::fromLatin1("Cette touche est d\xe9j\xe0 utilis\xe9" "e par \xab ") +
                               QString::fromLatin1(c.holder) + QString::fromLatin1(" \xbb."));
    // The edit keeps showing the binding it had before.
    EXPECT_EQ(edit->text(), shown);
    clickOk(dialog);
    EXPECT_EQ(game.settings.moveLeft, before.moveLeft);
    EXPECT_EQ(game.settings.turnLeft, before.turnLeft);
    EXPECT_EQ(game.settings.turnRight, before.turnRight);
    EXPECT_EQ(game.settings.pause, before.pause);
  }

  warnings.clear();
  ControlsDialog swap(game, joystick, nullptr);
  watch(swap);
  // Turn left moves to A (0x1E), which frees Ctrl, so move left can then take it. Pressing the key
  // an edit already holds raises no warning.
  press(dialogItem<QLineEdit>(swap, 1012), Qt::Key_A, 30);        // turn left: A, Ctrl is free
  press(dialogItem<QLineEdit>(swap, 1009), Qt::Key_Control, 29);  // move left: Ctrl
  press(dialogItem<QLineEdit>(swap, 1009), Qt::Key_Control, 29);  // its own key again: fine
  EXPECT_TRUE(warnings.empty());
  clickOk(swap);
  EXPECT_EQ(game.settings.moveLeft, 0x1D);
  EXPECT_EQ(game.settings.turnLeft, 0x1E);
}

TEST_F(Controls, JoystickFollowsTheBoxOnlyWhenItChanged) {
  // Unticking the box and ticking it again counts as no change, so the joystick is neither
  // captured nor released.
  ControlsDialog same(game, joystick, nullptr);
  dialogItem<QCheckBox>(same, 1016)->setChecked(false);
  dialogItem<QCheckBox>(same, 1016)->setChecked(true);
  clickOk(same);
  EXPECT_EQ(joystick.captures + joystick.releases, 0);
  ControlsDialog off(game, joystick, nullptr);
  dialogItem<QCheckBox>(off, 1016)->setChecked(false);
  clickOk(off);
  EXPECT_EQ(game.settings.useJoy, 0);
  EXPECT_EQ(joystick.releases, 1);
  ControlsDialog on(game, joystick, nullptr);
  dialogItem<QCheckBox>(on, 1016)->setChecked(true);
  clickOk(on);
  // Turning the box on captures the joystick once and stores 1 even though capture returned false.
  EXPECT_EQ(game.settings.useJoy, 1);  // stored even though no joystick was found
  EXPECT_EQ(joystick.captures, 1);
}

// ---- dialog 112 ----

struct VolumeRecorder : SoundPort {
  std::vector<int> volumes;
  // Records each volume the dialog sets, in order.
  void setMusicVolume(int volume) override { volumes.push_back(volume); }
};

class Preferences : public Dialogs {
 protected:
  void SetUp() override {
    Dialogs::SetUp();
    // The recorder is wired in before any dialog opens, so the volume call made by OK is seen.
    game.sound = &sound;
  }
  VolumeRecorder sound;
};

TEST_F(Preferences, OpensWithTheSettings) {
  game.settings.volume = 40;
  game.settings.downWait = 25;
  game.settings.msgSelf = 1;
  game.settings.msgOths = 0;
  PreferencesDialog dialog(game, nullptr);
  auto* slider = dialogItem<QSlider>(dialog, 1020);
  EXPECT_EQ(slider->minimum(), 0);
  EXPECT_EQ(slider->maximum(), 64);
  // The slider runs from 0 to 64 with a tick every 4, and the delay edit takes at most three
  // characters.
  EXPECT_EQ(slider->tickInterval(), 4);
  EXPECT_EQ(slider->value(), 40);
  EXPECT_EQ(dialogItem<QLineEdit>(dialog, 1019)->text(), "25");
  EXPECT_EQ(dialogItem<QLineEdit>(dialog, 1019)->maxLength(), 3);
  EXPECT_TRUE(dialogItem<QCheckBox>(dialog, 1017)->isChecked());
  EXPECT_FALSE(dialogItem<QCheckBox>(dialog, 1018)->isChecked());
}

TEST_F(Preferences, DelayIsCutTo200AndEmptyIsZero) {
  const struct {
    const char* typed;
    std::uint16_t stored;
  } cases[] = {{"999", 200}, {"", 0}, {"201", 200}, {"150", 150}};
  for (const auto& c : cases) {
    PreferencesDialog dialog(game, nullptr);
    dialogItem<QLineEdit>(dialog, 1019)->setText(c.typed);
    clickOk(dialog);
    EXPECT_EQ(game.settings.downWait, c.stored) << c.typed;
  }
}

// A delay from the file longer than the edit's three digits shows as the 200 that OK
// stores, never as its first three digits.
TEST_F(Preferences, DelayFromTheFileAboveTheLimitShowsAndSavesAs200) {
  const struct {
    std::uint16_t inFile;
    const char* shown;
  } cases[] = {{1000, "200"}, {65535, "200"}, {201, "200"}, {200, "200"}, {25, "25"}};
  for (const auto& c : cases) {
    game.settings.downWait = c.inFile;
    PreferencesDialog dialog(game, nullptr);
    // 1000 shows as 200 and not as its first three digits, "100".
    EXPECT_EQ(dialogItem<QLineEdit>(dialog, 1019)->text(), c.shown) << c.inFile;
    clickOk(dialog);
    EXPECT_EQ(game.settings.downWait, std::min<std::uint16_t>(c.inFile, 200)) << c.inFile;
  }
}

TEST_F(Preferences, OkStoresAllAndSetsTheVolume) {
  PreferencesDialog dialog(game, nullptr);
  dialogItem<QSlider>(dialog, 1020)->setValue(0);
  dialogItem<QCheckBox>(dialog, 1017)->setChecked(true);
  dialogItem<QCheckBox>(dialog, 1018)->setChecked(false);
  clickOk(dialog);
  EXPECT_EQ(game.settings.volume, 0);
  EXPECT_EQ(game.settings.msgSelf, 1);
  EXPECT_EQ(game.settings.msgOths, 0);
  // OK sets the music volume once, to the slider's value.
  EXPECT_EQ(sound.volumes, std::vector<int>{0});
}

TEST_F(Preferences, CancelChangesNothing) {
  const Settings before = game.settings;
  PreferencesDialog dialog(game, nullptr);
  dialogItem<QSlider>(dialog, 1020)->setValue(3);
  dialogItem<QLineEdit>(dialog, 1019)->setText("999");
  dialogItem<QCheckBox>(dialog, 1017)->setChecked(true);
  dialogItem<QCheckBox>(dialog, 1018)->setChecked(false);
  dialogItem<QPushButton>(dialog, kIdCancel)->click();
  EXPECT_EQ(game.settings.volume, before.volume);
  EXPECT_EQ(game.settings.downWait, before.downWait);
  EXPECT_EQ(game.settings.msgSelf, before.msgSelf);
  EXPECT_EQ(game.settings.msgOths, before.msgOths);
  // Cancel makes no call to the sound port at all.
  EXPECT_TRUE(sound.volumes.empty());
}

}  // namespace
}  // namespace pilezo2
