// Game starts, the countdown, pauses by key and by the program, and the ready toggle.
#include "tests/engine/Fakes.h"

namespace pilezo2::test {
namespace {

class StartPauseTest : public EngineTest {
 protected:
  // startGame starts a game thread, so it is stopped before the fixture goes away.
  ~StartPauseTest() override { stopGameThread(game); }

  void startSolo() {
    game.local().ready = 1;
    startGame(game);
  }

  void makeNetwork(bool server, int players = 2) {
    // Room for four makes this a network game; isServer chooses between the server's behaviour and
    // a client's.
    game.players.maxPlayers = 4;
    game.players.playerCount = static_cast<std::uint8_t>(players);
    game.players.isServer = server;
  }

  // Counts the wall cells in the ten visible columns of row.
  int garbageIn(int row) {
    int cells = 0;
    for (int c = 1; c <= kVisibleColumns; ++c) cells += game.well[wellIndex(row, c)] == kWallCell;
    return cells;
  }

  std::vector<std::string> logTexts() {
    std::vector<std::string> texts;
    for (const LoggedLine& line : log.snapshot()) texts.push_back(line.text);
    return texts;
  }
};

TEST_F(StartPauseTest, HeightFifteenFillsRowsSevenToTwentyOne) {
  game.height = 15;
  game.pause = PauseState::Key;  // keep the well as it was built
  game.random.set(4242);
  startSolo();
  for (int row = 7; row <= 21; ++row) {
    // Height 15 fills rows 22 - 15 = 7 to 21, each with one to seven wall cells.
    EXPECT_GE(garbageIn(row), 1) << row;
    EXPECT_LE(garbageIn(row), 7) << row;
  }
  for (int row = 0; row <= 6; ++row) EXPECT_EQ(garbageIn(row), 0) << row;
  EXPECT_EQ(game.pause, PauseState::None);  // a start ends any pause
}

TEST_F(StartPauseTest, HeightZeroStartsEmptyAndFirstKindsComeFromTheSeed) {
  game.random.set(77);
  GameRandom expected;
  expected.set(77);
  game.appActive = false;  // no step: the first piece stays where it spawned
  startSolo();
  for (int row = 0; row <= 21; ++row) EXPECT_EQ(garbageIn(row), 0) << row;
  // The first draw picks the current piece and the second picks the next one, each as draw % 7 +
  // 1.
  const PieceKind first = static_cast<PieceKind>(expected.draw() % 7 + 1);
  const PieceKind next = static_cast<PieceKind>(expected.draw() % 7 + 1);
  // These fields are shared with the game thread, so they are read under engineLock.
  std::lock_guard<std::mutex> hold(game.engineLock);
  EXPECT_EQ(game.piece.kind, first);
  EXPECT_EQ(game.nextKind, next);
  // A start grants three pauses.
  EXPECT_EQ(game.pausesLeft, 3);
}

TEST_F(StartPauseTest, HugeHeightStaysInsideTheWell) {
  game.height = 255;
  game.pause = PauseState::Key;
  startSolo();
  // The thread is stopped before the well is read.
  stopGameThread(game);
  // A height of 255 is limited, so the floor row stays all wall and row 23 below it stays 0.
  for (int c = 1; c <= kVisibleColumns; ++c) EXPECT_EQ(game.well[wellIndex(kFloorRow, c)], kWallCell);
  EXPECT_EQ(game.well[wellIndex(23, 5)], 0);
}

TEST_F(StartPauseTest, NetworkPlayerNotReadyWatches) {
  makeNetwork(true, 2);
  game.players.slots[1].ready = 1;
  startGame(game);
  // The local player is not ready and only watches, while ready slot 1 plays.
  EXPECT_FALSE(game.local().playing);
  EXPECT_TRUE(game.players.slots[1].playing);
  EXPECT_EQ(network.targetInits, 1);
  EXPECT_EQ(game.piece.kind, kNoPiece);
  // With no local piece, the step state stays idle.
  EXPECT_EQ(game.stepState, StepState::Idle);
}

TEST_F(StartPauseTest, CountdownLogsThreeTwoOneThenGo) {
  makeNetwork(true, 1);
  game.settings.netLevel = 7;
  game.settings.netHeight = 3;
  game.local().ready = 1;
  beginCountdown(game);
  beginCountdown(game);  // a start order received twice starts one match
  EXPECT_EQ(window.timerStarts, 1);
  // As server, the countdown takes level and height from the net settings.
  EXPECT_EQ(game.level, 7);
  EXPECT_EQ(game.height, 3);
  for (int tick = 0; tick < 4; ++tick) countdownTick(game);
  // Both values are logged with two digits; each tick logs one step, and the fourth logs Go.
  EXPECT_EQ(logTexts(), (std::vector<std::string>{"Niveau=07 / Hauteur=03", "...3...", "...2...", "...1...", "Go !"}));
  EXPECT_EQ(log.lines[1].colour, 0xC0C0C0u);
  // The count steps are grey and Go is green.
  EXPECT_EQ(log.lines[4].colour, 0x00FF00u);
  // After Go the timer stops and the local player plays.
  EXPECT_EQ(window.timerStops, 1);
  EXPECT_TRUE(game.local().playing);
}

TEST_F(StartPauseTest, ClientCountdownKeepsTheReceivedLevel) {
  makeNetwork(false, 2);
  game.level = 12;
  game.height = 4;
  game.settings.netLevel = 1;
  beginCountdown(game);
  // A client keeps the level and height it already holds and ignores netLevel.
  EXPECT_EQ(logTexts(), std::vector<std::string>{"Niveau=12 / Hauteur=04"});
}

TEST_F(StartPauseTest, SoloPauseKeyToggles) {
  game.appActive = false;
  startSolo();
  togglePause(game);
  EXPECT_EQ(game.pause, PauseState::Key);
  EXPECT_EQ(view.pauseScreens, 1);
  togglePause(game);
  EXPECT_EQ(game.pause, PauseState::None);
  // Pauses in a solo game send nothing.
  EXPECT_EQ(network.pausesSent, 0);
}

TEST_F(StartPauseTest, NetworkMatchAllowsThreePauses) {
  makeNetwork(false, 2);
  game.local().ready = 1;
  game.appActive = true;
  game.pause = PauseState::None;
  startGame(game);
  for (int i = 0; i < 3; ++i) {
    togglePause(game);
    EXPECT_EQ(game.pause, PauseState::Key) << i;
    togglePause(game);
    EXPECT_EQ(game.pause, PauseState::None) << i;
  }
  togglePause(game);  // the fourth is refused
  EXPECT_EQ(game.pause, PauseState::None);
  // Each accepted toggle, pause or resume, sends one message: 3 × 2 = 6, and the refused fourth
  // sends none.
  EXPECT_EQ(network.pausesSent, 6);
  const auto texts = logTexts();
  ASSERT_EQ(texts.size(), 3u);
  // One line is logged for each pause taken, giving the pauses left.
  EXPECT_EQ(texts[0], "Encore 2 pause(s) autoris\xe9" "e(s)");
  EXPECT_EQ(texts[2], "Encore 0 pause(s) autoris\xe9" "e(s)");
}

TEST_F(StartPauseTest, AutomaticPauseNeverEndsAKeyPause) {
  game.appActive = false;
  startSolo();
  // Set back so that setAppActive(false) below is a change.
  game.appActive = true;
  setAppActive(game, false);
  // Leaving the front pauses automatically, and coming back resumes.
  EXPECT_EQ(game.pause, PauseState::Auto);
  setAppActive(game, true);
  EXPECT_EQ(game.pause, PauseState::None);
  autoPause(game);
  EXPECT_EQ(game.pause, PauseState::Auto);
  autoResume(game);
  EXPECT_EQ(game.pause, PauseState::None);
  togglePause(game);
  setAppActive(game, false);
  setAppActive(game, true);
  autoResume(game);
  // A key pause stays through the window's return and through autoResume.
  EXPECT_EQ(game.pause, PauseState::Key);
  setAppActive(game, false);
}

// A dialog holds its own automatic pause: the window coming back to the front while it is
// open must not let the game run behind it; the dialog's end resumes it.
TEST_F(StartPauseTest, ComingBackToTheFrontKeepsADialogsPause) {
  startSolo();
  game.busy = true;
  autoPause(game);
  setAppActive(game, false);
  setAppActive(game, true);
  // While busy is set, the automatic pause holds even when the window returns.
  EXPECT_EQ(game.pause, PauseState::Auto);
  game.busy = false;
  autoResume(game);
  EXPECT_EQ(game.pause, PauseState::None);
}

TEST_F(StartPauseTest, NetworkGamesNeverPauseByThemselves) {
  makeNetwork(false, 2);
  game.local().ready = 1;
  startGame(game);
  setAppActive(game, false);
  autoPause(game);
  // In a network game neither call pauses, but appActive still records the change.
  EXPECT_EQ(game.pause, PauseState::None);
  EXPECT_FALSE(game.appActive);
}

TEST_F(StartPauseTest, ReadyToggleInTheLobby) {
  makeNetwork(true, 2);
  toggleReady(game);
  EXPECT_TRUE(game.local().ready);
  EXPECT_EQ(network.readySent, 1);
  // Only the server checks whether the match can start.
  EXPECT_EQ(network.startTests, 1);
  // The lobby table is redrawn after the toggle.
  EXPECT_EQ(view.scoreTableDraws, 1);
  game.players.isServer = false;
  toggleReady(game);
  EXPECT_FALSE(game.local().ready);
  EXPECT_EQ(network.startTests, 1);
  game.players.maxPlayers = 0;  // solo: the space bar does nothing
  toggleReady(game);
  // In solo no ready message is sent.
  EXPECT_EQ(network.readySent, 2);
}

TEST_F(StartPauseTest, RefreshShowsTheTableWhenNoGameRuns) {
  refreshGameView(game);
  // With no game running, the score table is shown.
  EXPECT_EQ(view.scoreTableDraws, 1);
  game.appActive = false;
  startSolo();
  const int redraws = view.wellRedraws;
  refreshGameView(game);
  // With a game running, the well is redrawn instead.
  EXPECT_EQ(view.wellRedraws, redraws + 1);
}

TEST_F(StartPauseTest, FullResetClearsWinsAndFlags) {
  makeNetwork(true, 2);
  game.players.slots[1].wins = 4;
  game.players.slots[1].playing = 1;
  game.players.slots[1].score = 9;
  game.players.winnerSlot = 1;
  resetGame(game, false);
  // A partial reset keeps wins but clears scores and the winner.
  EXPECT_EQ(game.players.slots[1].wins, 4);
  EXPECT_EQ(game.players.slots[1].score, 0u);
  EXPECT_EQ(game.players.winnerSlot, kNoWinner);
  resetGame(game, true);
  // A full reset also clears wins and playing flags.
  EXPECT_EQ(game.players.slots[1].wins, 0);
  EXPECT_FALSE(game.players.slots[1].playing);
}

TEST_F(StartPauseTest, ServerLossLeavingOnePlayerDeclaresTheWinner) {
  makeNetwork(true, 3);
  std::snprintf(game.players.slots[2].name, kNameBytes, "%s", "Carla");
  game.players.slots[1].playing = 0;
  game.players.slots[2].playing = 1;
  game.players.slots[2].ready = 1;
  game.local().playing = 1;
  runGameOver(game);
  // With the local player out and slot 1 not playing, slot 2 is the only one left, so it wins.
  EXPECT_EQ(game.players.winnerSlot, 2);
  EXPECT_EQ(game.players.slots[2].wins, 1);
  // The winner's ready flag is cleared.
  EXPECT_FALSE(game.players.slots[2].ready);
  EXPECT_EQ(network.winnersAnnounced, 1);
  // The local loss is reported as 0.
  EXPECT_EQ(network.reports, std::vector<int>{0});
  EXPECT_EQ(logTexts(), (std::vector<std::string>{"Vous avez perdu !", "Carla a gagn\xe9 !"}));
  // A network game shows no name box.
  EXPECT_EQ(window.nameBoxes, 0);
}

}  // namespace
}  // namespace pilezo2::test
