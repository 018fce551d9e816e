// The real game thread: a whole solo game, pauses, focus, and the game-over sequence.
#include <chrono>
#include <random>
#include <thread>

#include "tests/engine/Fakes.h"

namespace pilezo2::test {
namespace {

using namespace std::chrono_literals;
constexpr auto kPatience = 60s;  // only a hung engine ever gets near this

// Also checks, from the window's side, that the engine lock is free while the box is up.
class LockProbingWindow : public ScriptedWindow {
 public:
  explicit LockProbingWindow(Game& game) : game_(game) {}
  bool editScoreName(int row, char* name) override {
    stateDuringBox = game_.stepState.load();
    busyDuringBox = game_.busy.load();
    std::thread other([this] {
      std::lock_guard<std::mutex> hold(game_.engineLock);
      lockTakenDuringBox = true;
    });
    other.join();
    return ScriptedWindow::editScoreName(row, name);
  }
  std::atomic<StepState> stateDuringBox{StepState::Idle};
  std::atomic<bool> busyDuringBox{false};
  std::atomic<bool> lockTakenDuringBox{false};

 private:
  Game& game_;
};

// Draws the falling piece from the game as the real well view does, so a refresh that
// reads it unlocked while the game thread moves it shows up in race-detector runs.
class PieceReadingView : public RecordingView {
 public:
  explicit PieceReadingView(Game& game) : game_(game) {}
  void redrawWell() override {
    for (const Cell& cell : game_.piece.cells) drawnRows += cell.row;
    RecordingView::redrawWell();
  }
  long drawnRows = 0;  // only the refreshing thread touches it

 private:
  Game& game_;
};

class GameThreadTest : public EngineTest {
 protected:
  void startSolo(std::uint8_t level) {
    game.level = level;
    game.local().ready = 1;
    game.random.set(20261215);
    startGame(game);
  }

  PieceCells pieceNow() {
    std::lock_guard<std::mutex> hold(game.engineLock);
    return game.piece.cells;
  }

  bool playing() {
    std::lock_guard<std::mutex> hold(game.players.lock);
    return game.local().playing != 0;
  }

  template <class Condition>
  bool waitFor(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }
};

TEST_F(GameThreadTest, WholeSoloGameAtLevelTwentyDrivenFromAnotherThread) {
  LockProbingWindow probe(game);
  probe.typed = "Robot";
  game.window = &probe;
  startSolo(20);
  std::thread player([this] {
    std::mt19937 dice(7);
    const Action moves[] = {MoveLeft, MoveRight, TurnLeft, TurnRight, MoveLeft, MoveDown};
    while (playing()) {
      applyAction(game, moves[dice() % std::size(moves)]);
      releaseTurnKey(game);
      applyAction(game, MoveFall);
      std::this_thread::sleep_for(1ms);
      releaseDropKey(game);
    }
  });
  const bool ended = waitFor([this] { return !playing() && game.stepState == StepState::Idle; });
  player.join();
  ASSERT_TRUE(ended);
  stopGameThread(game);

  int pieces = 0;
  for (std::uint16_t count : game.pieceCounts) pieces += count;
  EXPECT_GT(pieces, 5);
  EXPECT_TRUE(game.local().lost);
  EXPECT_FALSE(game.local().ready);
  EXPECT_FALSE(game.busy);
  EXPECT_EQ(game.level, 20);
  EXPECT_GT(game.local().score, 0u);  // every dropped row scores
  {
    std::lock_guard<std::mutex> hold(sound.lock);
    ASSERT_FALSE(sound.effects.empty());
    EXPECT_EQ(sound.effects.back(), kEffectLost);
  }
  // The first solo score makes the empty table and the name box opens.
  EXPECT_EQ(probe.nameBoxes, 1);
  EXPECT_EQ(probe.stateDuringBox, StepState::Running);
  EXPECT_TRUE(probe.busyDuringBox);
  EXPECT_TRUE(probe.lockTakenDuringBox);
  EXPECT_STREQ(game.scores.rows[0].name, "Robot");
  EXPECT_STREQ(game.settings.nick, "Robot");
  game.window = &window;
}

TEST_F(GameThreadTest, PieceFallsAndPauseHoldsIt) {
  startSolo(20);
  const PieceCells spawn = pieceNow();
  ASSERT_TRUE(waitFor([&] { return pieceNow() != spawn; }));
  game.pause = PauseState::Key;
  std::this_thread::sleep_for(30ms);  // a step under way ends
  const PieceCells held = pieceNow();
  std::this_thread::sleep_for(100ms);  // ten gravity intervals at level 20
  EXPECT_EQ(pieceNow(), held);
  applyAction(game, MoveFall);
  EXPECT_FALSE(game.fastDrop);
  game.pause = PauseState::None;
  ASSERT_TRUE(waitFor([&] { return pieceNow() != held; }));
  stopGameThread(game);
  EXPECT_EQ(game.stepState, StepState::Idle);
}

TEST_F(GameThreadTest, RefreshesFromAnotherThreadDrawWhileThePieceFalls) {
  PieceReadingView reading(game);
  game.view = &reading;
  startSolo(20);
  const auto end = std::chrono::steady_clock::now() + 200ms;
  int refreshes = 0;
  while (std::chrono::steady_clock::now() < end && playing()) {
    refreshGameView(game);  // as a key, a focus change or a peer's pause would
    ++refreshes;
    std::this_thread::sleep_for(1ms);
  }
  stopGameThread(game);
  EXPECT_GT(refreshes, 0);
  EXPECT_GE(reading.wellRedraws.load(), refreshes);
  game.view = &view;
}

TEST_F(GameThreadTest, SoloStopsWithoutFocusNetworkKeepsFalling) {
  game.appActive = false;
  startSolo(20);
  const PieceCells spawn = pieceNow();
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(pieceNow(), spawn);
  stopGameThread(game);

  game.players.maxPlayers = 2;
  game.players.playerCount = 1;
  startSolo(20);
  const PieceCells start = pieceNow();
  EXPECT_TRUE(waitFor([&] { return pieceNow() != start; }));
  stopGameThread(game);
}

TEST_F(GameThreadTest, StopWaitsForTheGameOverSequenceAndItsTable) {
  game.gameOverHoldMs = 50;
  startSolo(20);
  // Fill the well under the spawn so the next piece cannot come in.
  {
    std::lock_guard<std::mutex> hold(game.engineLock);
    for (int row = 4; row <= 21; ++row) fillRow(row, 1);
  }
  applyAction(game, MoveFall);
  ASSERT_TRUE(waitFor([this] { return game.busy.load() || !playing(); }));
  stopGameThread(game);
  EXPECT_EQ(game.stepState, StepState::Idle);
  EXPECT_FALSE(game.busy);
  EXPECT_GE(view.scoreTableDraws, 1);
}

TEST_F(GameThreadTest, NewGameAfterAnotherReusesTheThread) {
  for (int round = 0; round < 3; ++round) {
    startSolo(20);
    EXPECT_TRUE(playing());
  }
  resetGame(game, true);
  EXPECT_FALSE(playing());
  EXPECT_EQ(game.stepState, StepState::Idle);
}

}  // namespace
}  // namespace pilezo2::test
