// The main window with a real engine and stand-ins for drawing and sound: menus, window
// width, the automatic pause around dialogs, command keys acting once.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <mutex>
#include <utility>

#include "ShellTestSupport.h"
#include "engine/Engine.h"
#include "engine/TableAccess.h"
#include "resources/templates/DialogTemplates.h"
#include "resources/templates/MainMenu.h"
#include "shell/app/ChatBox.h"
#include "shell/app/ControlsDialog.h"
#include "shell/app/CreateGameDialog.h"
#include "shell/app/GameViewWidget.h"
#include "shell/app/JoystickControl.h"
#include "shell/app/MainWindow.h"
#include "shell/app/NewGameDialog.h"
#include "shell/app/SkinMenus.h"
#include "shell/app/WindowScreen.h"

namespace pilezo2 {
namespace {

struct RecordingScreen : WindowScreen {
  std::vector<bool> repaints;
  void paint(QPainter&, const QRect&) override {}
  void repaintAll(bool withWell) override { repaints.push_back(withWell); }
  void loadBackground() override {}
  void loadBlockTiles() override {}
};

struct NoJoystick : JoystickControl {
  bool capture() override { return false; }
  void release() override {}
};

struct MusicRecorder : SoundPort {
  std::vector<std::string> calls;
  void startMusic() override { calls.push_back("start"); }
  void stopMusic() override { calls.push_back("stop"); }
};

class Window : public ::testing::Test {
 protected:
  // The engine reaches the sound and the window through these pointers, so they are set before
  // each test runs.
  void SetUp() override {
    game.sound = &sound;
    game.window = &window;
  }
  // quitting is raised before stopGameThread, the same order the menu test uses before it unplugs
  // its recorder.
  void TearDown() override {
    game.quitting = true;
    stopGameThread(game);
  }
  // maxPlayers 0 with the local player ready makes a solo table. An ASSERT here only returns from
  // this helper, so the caller's test goes on after a failure.
  void startSoloGame() {
    withTable(game, [](PlayerTable& t) {
      t.maxPlayers = 0;
      t.local().ready = 1;
    });
    startGame(game);
    ASSERT_TRUE(localPlaying(game));
  }
  QString itemText(int command) { return findCommand(*window.menuBar(), command)->text(); }

  // The widgets below need the application first.
  QApplication& application = testing::testApplication();
  Game game;
  MusicRecorder sound;
  RecordingScreen screen;
  NoJoystick joystick;
  // Declared after game, screen and joystick, which it takes, so those are built before it and
  // outlive it.
  MainWindow window{game, screen, joystick};
};

// The French texts are split as "\xe9" "er" because a hex escape takes every hex digit that
// follows, so "\xe9er" would read the 'e' into the escape; "\xe9rences" needs no split, since 'r'
// is not a hex digit.
TEST_F(Window, MenuTextsChecksAndTheGrayedDisconnect) {
  EXPECT_EQ(window.windowTitle(), "Pilezo2");
  EXPECT_EQ(itemText(kCmdSolo), "&Un joueur\tF2");
  EXPECT_EQ(itemText(kCmdCreate), QString::fromLatin1("&Cr\xe9" "er\tF3"));
  EXPECT_EQ(itemText(kCmdJoin), "&Rejoindre\tF4");
  EXPECT_EQ(itemText(kCmdDisconnect), QString::fromLatin1("Se &d\xe9" "connecter"));
  EXPECT_EQ(itemText(kCmdQuit), "&Quitter");
  EXPECT_EQ(itemText(kCmdControls), QString::fromLatin1("&Contr\xf4les\tF5"));
  EXPECT_EQ(itemText(kCmdEffects), "&Bruitages\tF6");
  EXPECT_EQ(itemText(kCmdPreferences), QString::fromLatin1("&Pr\xe9" "f\xe9rences\tF7"));
  EXPECT_FALSE(window.menuEnabled(kCmdDisconnect));
  window.setDisconnectEnabled(true);
  EXPECT_TRUE(window.menuEnabled(kCmdDisconnect));
  game.settings.sfx = 1;
  window.checkMenusFromSettings();
  EXPECT_TRUE(window.menuChecked(kCmdEffects));
  // No item carries a real shortcut: the F-keys are read as keys, once.
  for (QAction* top : window.menuBar()->actions()) {
    for (QAction* item : top->menu()->actions()) EXPECT_TRUE(item->shortcut().isEmpty());
  }
}

// Each F6 click on the view toggles sfx and its menu check. The fifth QKeyEvent argument marks the
// press as auto-repeated.
TEST_F(Window, FunctionKeyActsOncePerPress) {
  game.settings.sfx = 1;
  window.checkMenusFromSettings();
  window.show();
  QTest::keyClick(&window.view(), Qt::Key_F6);
  EXPECT_EQ(game.settings.sfx, 0);
  EXPECT_FALSE(window.menuChecked(kCmdEffects));
  QTest::keyClick(&window.view(), Qt::Key_F6);
  EXPECT_EQ(game.settings.sfx, 1);
  // An auto-repeated press of the platform is dropped.
  QKeyEvent repeated(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier, QString(), true);
  // sendEvent delivers at once, so sfx can be checked on the next line.
  QApplication::sendEvent(&window.view(), &repeated);
  EXPECT_EQ(game.settings.sfx, 1);
}

// Widths are 325 for solo and 597 for 2 to 5 players, then 68 more per player: 6 gives 665 and 8
// gives 597 + 3 × 68 = 801. The height stays 408, and each fit repaints once without the well.
TEST_F(Window, FitWindowWidths) {
  const struct {
    int maxPlayers, width;
  } cases[] = {{0, 325}, {2, 597}, {3, 597}, {4, 597}, {5, 597}, {6, 665}, {8, 801}};
  for (const auto& c : cases) {
    game.players.maxPlayers = static_cast<std::uint8_t>(c.maxPlayers);
    screen.repaints.clear();
    window.fitWindow();
    EXPECT_EQ(window.view().width(), c.width) << c.maxPlayers;
    EXPECT_EQ(window.view().height(), 408);
    EXPECT_EQ(window.width(), c.width) << c.maxPlayers;
    EXPECT_EQ(screen.repaints, std::vector<bool>{false});
  }
}

// During the dialog the solo game is paused Auto and busy; Escape cancels, which resumes it. A
// pause made with P is Key and outlives the dialog; rearm lets the same hook act on the second
// dialog.
TEST_F(Window, CreateDialogPausesASoloGameUntilCancelButNotAKeyPause) {
  startSoloGame();
  PauseState during = PauseState::None;
  bool busyDuring = false;
  testing::OnModal<CreateGameDialog> cancel([&](CreateGameDialog& d) {
    during = game.pause;
    busyDuring = game.busy;
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  QTest::keyClick(&window.view(), Qt::Key_F3);
  EXPECT_EQ(cancel.seen(), 1);
  EXPECT_EQ(during, PauseState::Auto);
  EXPECT_TRUE(busyDuring);
  EXPECT_EQ(game.pause, PauseState::None);
  EXPECT_FALSE(game.busy);
  EXPECT_TRUE(localPlaying(game));

  QTest::keyClick(&window.view(), Qt::Key_P);
  ASSERT_EQ(game.pause, PauseState::Key);
  cancel.rearm();
  QTest::keyClick(&window.view(), Qt::Key_F3);
  EXPECT_EQ(cancel.seen(), 2);
  EXPECT_EQ(during, PauseState::Key);
  EXPECT_EQ(game.pause, PauseState::Key);
}

struct ServerRecorder : NetworkPort {
  std::vector<std::uint16_t> ports;
  void startServer(std::uint16_t port) override { ports.push_back(port); }
};

// F3 with a port out of range: a warning box captioned "Erreur" over the dialog, which
// stays open, and no server is started on any port; a good port then starts it.
TEST_F(Window, CreateRefusesAPortOutOfRangeWithAWarningAndOpensNothing) {
  // The recorder replaces the engine's network port for this test, and the original is put back at
  // the end.
  ServerRecorder network;
  NetworkPort* const plugged = game.network;
  game.network = &network;
  std::strcpy(game.settings.netName, "Partie");
  std::strcpy(game.settings.nick, "Anne");
  window.show();
  QString warning;
  bool stillOpen = false;
  // The box's caption and text are joined with "|" so a single comparison checks both; accepting
  // it returns control to the dialog.
  testing::OnModal<QMessageBox> box([&warning](QMessageBox& shown) {
    warning = shown.windowTitle() + "|" + shown.text();
    shown.accept();
  });
  // 70000 exceeds 65535, so OK is refused while the dialog stays visible; the same dialog then
  // takes 6001, and only that port reaches startServer.
  testing::OnModal<CreateGameDialog> create([&](CreateGameDialog& d) {
    dialogItem<QCheckBox>(d, 1002)->click();
    dialogItem<QLineEdit>(d, 1001)->setText("70000");
    dialogItem<QPushButton>(d, kIdOk)->click();
    stillOpen = d.isVisible();
    dialogItem<QLineEdit>(d, 1001)->setText("6001");
    dialogItem<QPushButton>(d, kIdOk)->click();
  });
  QTest::keyClick(&window.view(), Qt::Key_F3);
  EXPECT_EQ(create.seen(), 1);
  EXPECT_EQ(warning, QString::fromLatin1("Erreur|Le port doit \xeatre compris entre 1 et 65535."));
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(network.ports, std::vector<std::uint16_t>{6001});
  game.network = plugged;
}

// The wait gives the event loop time to show the controls dialog if openDialog were to open it;
// nested stays 0 because a second dialog never appears.
TEST_F(Window, ASecondDialogDoesNotOpenWhileOneIsShown) {
  int nested = 0;
  testing::OnModal<NewGameDialog> inside([&](NewGameDialog& d) {
    testing::OnModal<ControlsDialog> second([&](ControlsDialog& c) {
      ++nested;
      c.reject();
    });
    window.openDialog(kDialogControls);
    QTest::qWait(30);
    d.reject();
  });
  window.openDialog(kDialogSolo);
  EXPECT_EQ(inside.seen(), 1);
  EXPECT_EQ(nested, 0);
}

// Losing activation pauses a solo game Auto, and regaining it resumes it.
TEST_F(Window, ActivationPausesASoloGame) {
  startSoloGame();
  setAppActive(game, false);
  EXPECT_EQ(game.pause, PauseState::Auto);
  setAppActive(game, true);
  EXPECT_EQ(game.pause, PauseState::None);
}

// What the game area showed, in order: the pause screen or the playing well.
struct ShownRecorder : GameView {
  // The game thread draws through this recorder while the test reads it, so every access takes the
  // lock.
  std::mutex lock;
  std::vector<std::string> shown;
  void drawPauseScreen() override { add("pause"); }
  void redrawWell() override { add("well"); }
  void add(const char* what) {
    std::lock_guard<std::mutex> hold(lock);
    shown.push_back(what);
  }
  // taken returns what was shown so far and leaves the list empty for the next step.
  std::vector<std::string> taken() {
    std::lock_guard<std::mutex> hold(lock);
    return std::exchange(shown, {});
  }
};

// One pause for as long as any menu is open: moving from "Partie" to "Options" does not
// resume the game for the instant between the two menus.
TEST_F(Window, MovingFromMenuToMenuKeepsOnePause) {
  ShownRecorder recorder;
  GameView* const plugged = game.view;
  game.view = &recorder;
  window.show();
  startSoloGame();
  QMenuBar& bar = *window.menuBar();
  ASSERT_GE(bar.actions().size(), 2);
  QAction* first = bar.actions()[0];
  QAction* second = bar.actions()[1];
  // Drops whatever was drawn when the game started, so only the menu steps are compared.
  recorder.taken();

  bar.setActiveAction(first);
  ASSERT_TRUE(QTest::qWaitFor([&] { return first->menu()->isVisible(); }));
  EXPECT_EQ(game.pause, PauseState::Auto);
  PauseState whenSecondOpened = PauseState::None;
  // Captures the pause at the moment the second menu opens, the instant between the two menus.
  QObject::connect(second->menu(), &QMenu::aboutToShow, [&] { whenSecondOpened = game.pause; });
  bar.setActiveAction(second);
  ASSERT_TRUE(QTest::qWaitFor([&] { return second->menu()->isVisible(); }));
  // Gives the first menu time to close before its state is checked.
  QTest::qWait(30);
  EXPECT_FALSE(first->menu()->isVisible());
  EXPECT_EQ(whenSecondOpened, PauseState::Auto);
  EXPECT_EQ(game.pause, PauseState::Auto);

  second->menu()->hide();
  ASSERT_TRUE(QTest::qWaitFor([&] { return game.pause == PauseState::None; }));
  // One "pause" and then one "well": the well is not drawn in between while the menus swap.
  EXPECT_EQ(recorder.taken(), (std::vector<std::string>{"pause", "well"}))
      << "the well shows only once the last menu has closed";
  EXPECT_TRUE(localPlaying(game));
  game.quitting = true;  // the game thread draws through the recorder: it ends first
  stopGameThread(game);
  game.view = plugged;
}

// A menu item that opens a dialog keeps the game paused while the dialog is shown: the
// menu closes first, but the dialog's end is what resumes the game.
TEST_F(Window, ADialogOpenedFromTheMenuKeepsTheGamePaused) {
  window.show();
  startSoloGame();
  QMenuBar& bar = *window.menuBar();
  QAction* solo = findCommand(bar, kCmdSolo);
  QMenu* partie = nullptr;
  for (QAction* top : bar.actions()) {
    // Top-level actions without a menu are skipped; the menu that holds the solo item is the one
    // opened.
    if (top->menu() != nullptr && top->menu()->actions().contains(solo)) partie = top->menu();
  }
  ASSERT_NE(partie, nullptr);
  bar.setActiveAction(partie->menuAction());
  ASSERT_TRUE(QTest::qWaitFor([&] { return partie->isVisible(); }));
  PauseState during = PauseState::None;
  testing::OnModal<NewGameDialog> look([&](NewGameDialog& d) {
    // Nothing else arrives from the menu's closing once this wait is over.
    QTest::qWait(50);  // whatever the closed menu left to do is done by now
    during = game.pause;
    d.reject();
  });
  QTest::mouseClick(partie, Qt::LeftButton, {}, partie->actionGeometry(solo).center());
  // Polls until the dialog has been seen and the window is no longer busy, which happens after the
  // dialog ends.
  ASSERT_TRUE(QTest::qWaitFor([&] { return look.seen() == 1 && !game.busy; }));
  EXPECT_EQ(during, PauseState::Auto);
  // Leaves time for the resume after the dialog, before the pause is read.
  QTest::qWait(30);
  EXPECT_EQ(game.pause, PauseState::None);
  EXPECT_TRUE(localPlaying(game));
}

// The first music command is the "Aucune" item: it stores that name, stops the music once and
// checks the item.
TEST_F(Window, MusicMenuAucuneStopsTheMusic) {
  std::strcpy(game.settings.music, "Chanson");
  window.command(kCmdMusicBase);
  EXPECT_STREQ(game.settings.music, "Aucune");
  EXPECT_EQ(sound.calls, std::vector<std::string>{"stop"});
  EXPECT_TRUE(window.menuChecked(kCmdMusicBase));
}

// Files are made under relative paths inside the temporary folder. The list is sorted without
// regard to case and keeps "beta.GIF" but not notes.txt; names lose their extension, and commands
// run on in order, Alpha at 40201 and zeta at 40203. Checking "beta" clears the check on "Aucune".
TEST_F(Window, SkinMenusListTheirFoldersSortedAndCheckTheChoice) {
  testing::TempWorkDir dir;
  std::filesystem::create_directory("local-images");
  for (const char* name : {"zeta.gif", "Alpha.gif", "beta.GIF", "notes.txt"}) {
    std::ofstream(std::filesystem::path("local-images") / name) << "x";
  }
  fillSkinMenu(*window.menuBar(), kImageMenu, kCmdImageBase, 1, "local-images", ".gif");
  QMenu* popup = findMenuPopup(*window.menuBar(), kImageMenu);
  ASSERT_NE(popup, nullptr);
  QStringList texts;
  for (QAction* a : popup->actions()) texts << (a->isSeparator() ? "-" : a->text());
  EXPECT_EQ(texts, (QStringList{"Aucune", "-", "Alpha", "beta", "zeta"}));
  EXPECT_EQ(commandOf(popup->actions()[2]), 40201);
  EXPECT_EQ(commandOf(popup->actions()[4]), 40203);
  checkMenuByText(*window.menuBar(), kImageMenu, "beta");
  EXPECT_TRUE(popup->actions()[3]->isChecked());
  EXPECT_FALSE(popup->actions()[0]->isChecked());
  // Filling again keeps only the first item before listing.
  fillSkinMenu(*window.menuBar(), kImageMenu, kCmdImageBase, 1, "missing-folder", ".gif");
  EXPECT_EQ(popup->actions().size(), 1);
  // A menu title that is absent gives no popup rather than some other menu.
  EXPECT_EQ(findMenuPopup(*window.menuBar(), "&Nothing"), nullptr);
}

// In an empty folder the blocks menu holds only its first item; choosing it stores "Aucun", checks
// it, repaints once with the well and leaves the window not busy.
TEST_F(Window, ChoosingASkinStoresItsName) {
  testing::TempWorkDir dir;
  window.fillSkinMenus();
  window.command(kCmdBlocksBase);
  EXPECT_STREQ(game.settings.blocks, "Aucun");
  EXPECT_TRUE(window.menuChecked(kCmdBlocksBase));
  EXPECT_EQ(screen.repaints, std::vector<bool>{true});
  EXPECT_FALSE(game.busy);
}

// Enter in a network game: the console box over the log, its line handed to the console
// in Windows-1252 on Enter, nothing handed on Escape; in a solo game Enter opens nothing.
TEST_F(Window, EnterOpensTheConsoleBoxOverTheLogInANetworkGameOnly) {
  std::vector<std::string> lines;
  NetworkHooks hooks;
  hooks.consoleLine = [&lines](const std::string& line) { lines.push_back(line); };
  window.setNetworkHooks(std::move(hooks));
  window.show();
  const struct {
    int maxPlayers;
    bool escape;
  } cases[] = {{2, false}, {7, true}};
  // The Return case hands its line on and the Escape case does not, so one line is expected once
  // both have run, at widths for 2 and 7 players.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maxPlayers);
    withTable(game, [&c](PlayerTable& t) { t.maxPlayers = static_cast<std::uint8_t>(c.maxPlayers); });
    QRect placed;
    bool ownWindow = true;
    bool menuOpened = true;
    int maxLength = 0;
    testing::OnModal<ChatBox> type([&](ChatBox& box) {
      placed = QRect(box.mapToGlobal(QPoint(0, 0)), box.size());
      ownWindow = box.isWindow();
      // The menus stay shut while the box is up, as behind a modal box.
      QMenuBar* bar = window.menuBar();
      // A click on the first menu title while the box is up must open no popup.
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(bar->actions().first()).center());
      menuOpened = QApplication::activePopupWidget() != nullptr;
      auto* edit = box.findChild<QLineEdit*>();
      maxLength = edit->maxLength();
      QTest::keyClicks(edit, "/nick Zo");
      edit->insert(QString::fromUtf8("\u00e9"));  // QTest types ASCII only
      QTest::keyClick(edit, c.escape ? Qt::Key_Escape : Qt::Key_Return);
    });
    QTest::keyClick(&window.view(), Qt::Key_Return);
    ASSERT_EQ(type.seen(), 1);
    // The box sits at the chat offsets relative to the view, with its width taken from the player
    // count.
    EXPECT_EQ(placed, QRect(window.view().mapToGlobal(QPoint(kChatBoxX, kChatBoxY)),
                            QSize(chatBoxWidth(c.maxPlayers), kChatBoxHeight)));
    EXPECT_FALSE(ownWindow) << "laid inside the main window, over the log";
    EXPECT_FALSE(menuOpened);
    EXPECT_EQ(maxLength, kChatBoxChars);
  }
  ASSERT_EQ(lines.size(), 1u) << "Escape hands nothing on";
  // The é reaches the console as the single byte 0xE9, its Windows-1252 value.
  EXPECT_EQ(lines[0], "/nick Zo\xe9");

  withTable(game, [](PlayerTable& t) { t.maxPlayers = 0; });
  testing::OnModal<ChatBox> none([](ChatBox& box) { box.reject(); });
  QTest::keyClick(&window.view(), Qt::Key_Return);
  // Gives a box time to appear if Enter were to open one in the solo game.
  QTest::qWait(50);
  EXPECT_EQ(none.seen(), 0);
}

}  // namespace
}  // namespace pilezo2

namespace pilezo2 {
namespace {

// 269 up to 5 players, then 68 more per player: 6 gives 337 and 8 gives 269 + 3 × 68 = 473.
TEST(ChatBox, WidthFollowsTheOpponentColumns) {
  const struct {
    int maxPlayers, width;
  } cases[] = {{2, 269}, {5, 269}, {6, 337}, {7, 405}, {8, 473}};
  for (const auto& c : cases) EXPECT_EQ(chatBoxWidth(c.maxPlayers), c.width) << c.maxPlayers;
}

}  // namespace
}  // namespace pilezo2
