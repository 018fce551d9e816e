// The comfort preferences: what the dialog shows, stores and cuts, and the key repeat the
// game sees, timed on the moves the engine accepts from a held key.
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <vector>

#include "ShellTestSupport.h"
#include "engine/Engine.h"
#include "engine/TableAccess.h"
#include "resources/templates/DialogTemplates.h"
#include "shell/app/GameViewWidget.h"
#include "shell/app/JoystickControl.h"
#include "shell/app/KeyCodes.h"
#include "shell/app/MainWindow.h"
#include "shell/app/PreferencesDialog.h"
#include "shell/app/WindowScreen.h"

namespace pilezo2 {
namespace {

// Control ids of the comfort items in the preferences dialog template.
constexpr int kEffectsSlider = 1024, kRepeatDelayEdit = 1021, kRepeatRateEdit = 1022, kGhostBox = 1023;

class ComfortPreferences : public ::testing::Test {
 protected:
  // testApplication makes sure a QApplication exists before any dialog is built.
  void SetUp() override { testing::testApplication(); }
  static void clickOk(QDialog& dialog) { dialogItem<QPushButton>(dialog, kIdOk)->click(); }
  Game game;
};

// The dialog is filled from the settings: the effects slider runs from 0 to 64 and the repeat-rate
// edit takes at most four characters.
TEST_F(ComfortPreferences, OpensWithTheSettings) {
  game.settings.sfxVolume = 40;
  game.settings.repeatDelay = 180;
  game.settings.repeatRate = 0;
  game.settings.ghost = 1;
  PreferencesDialog dialog(game, nullptr);
  auto* effects = dialogItem<QSlider>(dialog, kEffectsSlider);
  ASSERT_NE(effects, nullptr);
  EXPECT_EQ(effects->minimum(), 0);
  EXPECT_EQ(effects->maximum(), 64);
  EXPECT_EQ(effects->value(), 40);
  EXPECT_EQ(dialogItem<QLineEdit>(dialog, kRepeatDelayEdit)->text(), "180");
  EXPECT_EQ(dialogItem<QLineEdit>(dialog, kRepeatRateEdit)->text(), "0");
  EXPECT_EQ(dialogItem<QLineEdit>(dialog, kRepeatRateEdit)->maxLength(), 4);
  EXPECT_TRUE(dialogItem<QCheckBox>(dialog, kGhostBox)->isChecked());
}

// A Game built fresh carries the default settings, so the dialog has to show them.
TEST_F(ComfortPreferences, DefaultsShowTheGameAsItPlays) {
  PreferencesDialog dialog(game, nullptr);
  EXPECT_EQ(dialogItem<QSlider>(dialog, kEffectsSlider)->value(), 64);
  EXPECT_EQ(dialogItem<QLineEdit>(dialog, kRepeatDelayEdit)->text(), "250");
  EXPECT_EQ(dialogItem<QLineEdit>(dialog, kRepeatRateEdit)->text(), "33");
  EXPECT_FALSE(dialogItem<QCheckBox>(dialog, kGhostBox)->isChecked());
  clickOk(dialog);  // OK on the defaults changes none of them
  EXPECT_EQ(game.settings.sfxVolume, 64);
  EXPECT_EQ(game.settings.repeatDelay, 250);
  EXPECT_EQ(game.settings.repeatRate, 33);
  EXPECT_EQ(game.settings.ghost, 0);
}

// An empty edit is stored as 0 and anything above 1000 ms is cut to 1000. The slider and the ghost
// box are stored in the same OK.
TEST_F(ComfortPreferences, OkStoresAndCutsTheRepeatToOneSecond) {
  const struct {
    const char *delay, *rate;
    std::uint16_t storedDelay, storedRate;
  } cases[] = {{"100", "50", 100, 50}, {"", "", 0, 0}, {"9999", "1001", 1000, 1000}, {"0", "20", 0, 20}};
  for (const auto& c : cases) {
    PreferencesDialog dialog(game, nullptr);
    dialogItem<QLineEdit>(dialog, kRepeatDelayEdit)->setText(c.delay);
    dialogItem<QLineEdit>(dialog, kRepeatRateEdit)->setText(c.rate);
    dialogItem<QSlider>(dialog, kEffectsSlider)->setValue(12);
    dialogItem<QCheckBox>(dialog, kGhostBox)->setChecked(true);
    clickOk(dialog);
    EXPECT_EQ(game.settings.repeatDelay, c.storedDelay) << c.delay;
    EXPECT_EQ(game.settings.repeatRate, c.storedRate) << c.rate;
    EXPECT_EQ(game.settings.sfxVolume, 12);
    EXPECT_EQ(game.settings.ghost, 1);
  }
}

// Cancel is clicked after every item has been changed, so none of those changes may reach the
// settings.
TEST_F(ComfortPreferences, CancelChangesNothing) {
  const Settings before = game.settings;
  PreferencesDialog dialog(game, nullptr);
  dialogItem<QLineEdit>(dialog, kRepeatDelayEdit)->setText("10");
  dialogItem<QLineEdit>(dialog, kRepeatRateEdit)->setText("10");
  dialogItem<QSlider>(dialog, kEffectsSlider)->setValue(0);
  dialogItem<QCheckBox>(dialog, kGhostBox)->setChecked(true);
  dialogItem<QPushButton>(dialog, kIdCancel)->click();
  EXPECT_EQ(game.settings.repeatDelay, before.repeatDelay);
  EXPECT_EQ(game.settings.repeatRate, before.repeatRate);
  EXPECT_EQ(game.settings.sfxVolume, before.sfxVolume);
  EXPECT_EQ(game.settings.ghost, before.ghost);
}

// ---- the repeat of a held key, as the engine sees it ----

struct SilentScreen : WindowScreen {
  // Drawing is turned off so the timing test needs no real rendering.
  void paint(QPainter&, const QRect&) override {}
  void repaintAll(bool) override {}
  void loadBackground() override {}
  void loadBlockTiles() override {}
};

// capture() returns false, so the game runs as if no joystick were present.
struct NoPad : JoystickControl {
  bool capture() override { return false; }
  void release() override {}
};

// When each accepted move was drawn: a move the engine refuses draws nothing.
struct MoveTimes : GameView {
  using Clock = std::chrono::steady_clock;
  std::vector<Clock::time_point> moves;
  // Records the time of each call; only a move the engine accepts reaches it.
  void redrawPiece() override { moves.push_back(Clock::now()); }
};

struct RepeatCase {
  const char* name;
  std::uint16_t delay, rate;
  bool repeats;
};
// Gives gtest the case name for its messages instead of a dump of the struct's bytes.
void PrintTo(const RepeatCase& c, std::ostream* out) { *out << c.name; }

class HeldKey : public ::testing::TestWithParam<RepeatCase> {
 protected:
  // The window and the view are wired into the game before it starts. maxPlayers 0 with the local
  // player ready is the solo setup that NewGameDialog also leaves behind.
  void SetUp() override {
    game.window = &window;
    game.view = &times;
    withTable(game, [](PlayerTable& t) {
      t.maxPlayers = 0;
      t.local().ready = 1;
    });
  }
  void TearDown() override {
    game.quitting = true;
    stopGameThread(game);
  }
  void sendRight(QEvent::Type type) {
    constexpr std::uint32_t kEvdevRight = 106;
    // The native scan code is the evdev code plus kEvdevOffset, which makes the window see the
    // press as a real right-arrow key.
    QKeyEvent event(type, Qt::Key_Right, Qt::NoModifier, kEvdevRight + kEvdevOffset, 0, 0);
    QApplication::sendEvent(&window.view(), &event);
  }
  static double millisBetween(MoveTimes::Clock::time_point a, MoveTimes::Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
  }

  // Members are built in the order they are declared, so the application exists before any widget,
  // and the window, declared last, gets a game, screen and pad that already exist.
  QApplication& application = testing::testApplication();
  Game game;
  MoveTimes times;
  SilentScreen screen;
  NoPad pad;
  MainWindow window{game, screen, pad};
};

// Lower bounds are exact (a repeat never comes early); upper bounds leave room for a busy
// machine. The gravity step is a second away, so every drawn move is a key's.
TEST_P(HeldKey, RepeatsAfterTheDelayThenAtTheRate) {
  // Slack for a busy machine, used only on the upper bounds.
  constexpr double kLateAllowanceMs = 90;
  const RepeatCase& c = GetParam();
  game.settings.repeatDelay = c.delay;
  game.settings.repeatRate = c.rate;
  game.level = 0;
  startGame(game);
  ASSERT_TRUE(localPlaying(game));
  int rightmost = 0;
  for (const Cell& cell : game.piece.cells) rightmost = std::max(rightmost, int{cell.column});
  const int room = kVisibleColumns - rightmost;  // moves before the wall refuses them
  ASSERT_GE(room, 3);
  times.moves.clear();
  const auto pressed = MoveTimes::Clock::now();
  sendRight(QEvent::KeyPress);
  // This waits long enough for every repeat the room allows. With delay 250, rate 33 and room 4 it
  // waits 250 + 5 * 33 + 100 = 515 ms.
  QTest::qWait(c.delay + (room + 1) * c.rate + 100);
  sendRight(QEvent::KeyRelease);
  // A repeating key makes one move on the press and then repeats until the wall, which gives room
  // moves in all; a key that does not repeat moves exactly once.
  ASSERT_EQ(static_cast<int>(times.moves.size()), c.repeats ? room : 1);
  // The first move comes straight from the key press and does not wait for any delay.
  EXPECT_LT(millisBetween(pressed, times.moves[0]), 20);
  if (!c.repeats) return;
  const double firstRepeat = millisBetween(pressed, times.moves[1]);
  // The minus 1 allows for the timers rounding to whole milliseconds.
  EXPECT_GE(firstRepeat, c.delay - 1);
  EXPECT_LT(firstRepeat, c.delay + kLateAllowanceMs);
  // The repeats keep to the rate's schedule from the first one: one late tick does not
  // push the later ones back, so each is measured from the first repeat.
  for (std::size_t i = 2; i < times.moves.size(); ++i) {
    const double since = millisBetween(times.moves[1], times.moves[i]);
    // The i-th move is due (i - 1) rates after the first repeat, so with rate 33, move 3 is due at
    // 66 ms.
    const double due = static_cast<double>(c.rate) * static_cast<double>(i - 1);
    EXPECT_GE(since, due - 1) << i;
    EXPECT_LT(since, due + kLateAllowanceMs) << i;
  }
}

// A delay of 0 or a rate of 0 turns repeating off, so those cases expect the single move from the
// press.
INSTANTIATE_TEST_SUITE_P(Timings, HeldKey,
                         ::testing::Values(RepeatCase{"Default", 250, 33, true}, RepeatCase{"Slow", 150, 80, true},
                                           RepeatCase{"NoDelayMeansNoRepeat", 0, 33, false},
                                           RepeatCase{"NoRateMeansNoRepeat", 200, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pilezo2
