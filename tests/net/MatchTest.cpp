// Whole matches with the real game threads: start, rows routed, pauses, losses, winner.
#include "tests/net/NetHarness.h"

namespace pilezo2::net::testing {
namespace {

// Snapshot of a copy's opening state. The defaulted == compares kind, next and well together.
struct FirstPieces {
  PieceKind kind;
  PieceKind next;
  Well well;
  friend bool operator==(const FirstPieces&, const FirstPieces&) = default;
};

FirstPieces firstPieces(Copy& copy) {
  // The game thread runs once startGame has drawn the first pieces.
  EXPECT_TRUE(eventually([&] { return copy.game.stepState.load() != StepState::Idle; }));
  // Read under engineLock so the game thread cannot change the piece or the well halfway through
  // the copy.
  std::lock_guard<std::mutex> hold(copy.game.engineLock);
  return {copy.game.piece.kind, copy.game.nextKind, copy.game.well};
}

// Each test starts with three copies: a server with three places and two clients that have joined
// it.
class Match : public ::testing::Test {
 protected:
  Copy anne{"Anne"};
  Copy bruno{"Bruno"};
  Copy carla{"Carla"};

  void SetUp() override {
    // Set before the server is created, so the start line on every copy reads "Hauteur=03".
    anne.game.settings.netHeight = 3;
    const std::uint16_t port = createServer(anne, 3);
    joinAndWait(bruno, anne, port, 2);
    joinAndWait(carla, anne, port, 3);
    ASSERT_TRUE(eventually([&] { return bruno.playerCount() == 3; }));
  }

  void everybodyReady() {
    // The server is made ready last. The wait covers the time the start needs to reach every game
    // thread.
    for (Copy* copy : {&bruno, &carla, &anne}) toggleReady(copy->game);
    ASSERT_TRUE(eventually([&] { return anne.playing() && bruno.playing() && carla.playing(); }));
  }

  int winsOfAnne(Copy& copy) {
    const int slot = copy.slotNamed("Anne");
    // Each copy numbers its slots its own way, so the slot is looked up by name first.
    return copy.table([slot](PlayerTable& t) { return int{t.slots[slot].wins}; });
  }
};

TEST_F(Match, ReadyTogglesStartTheSameGameEverywhere) {
  toggleReady(bruno.game);
  toggleReady(anne.game);
  ASSERT_TRUE(eventually([&] {
    const int slot = anne.slotNamed("Bruno");
    // Waiting until the server sees that client as ready keeps the missing-Go check below from
    // racing the network.
    return anne.table([slot](PlayerTable& t) { return t.slots[slot].ready != 0; });
  }));
  EXPECT_FALSE(anne.log.has("Go !"));  // Carla is not ready yet
  toggleReady(carla.game);
  ASSERT_TRUE(eventually([&] { return anne.log.has("Go !") && bruno.log.has("Go !") && carla.log.has("Go !"); }));
  for (Copy* copy : {&anne, &bruno, &carla}) {
    EXPECT_TRUE(copy->log.has("Niveau=00 / Hauteur=03"));
    EXPECT_TRUE(eventually([&] { return copy->playing(); }));
  }
  // Same seed: same garbage, same first and next piece.
  const FirstPieces reference = firstPieces(anne);
  // A drawn piece is required so that the equality checks cannot pass on empty state.
  EXPECT_NE(reference.kind, kNoPiece);
  EXPECT_EQ(firstPieces(bruno), reference);
  EXPECT_EQ(firstPieces(carla), reference);
}

// Rows are handed to opponents in turn: 2 go to one client, 1 to the server, and 4 back to that
// client. That sums to 7 lines for the sender.
TEST_F(Match, RowsGoToOpponentsInTurn) {
  everybodyReady();
  // Bruno (slot 1) clears 2 rows: Carla gets them, and Bruno is told Anne comes next.
  auto brunoClears = [&](int rows) {
    std::lock_guard<std::mutex> hold(bruno.game.engineLock);  // as the game thread does
    bruno.session.reportBoard(rows);
  };
  brunoClears(2);
  ASSERT_TRUE(eventually([&] { return carla.log.count("Bruno : 2 lignes !") == 1; }));
  EXPECT_EQ(carla.log.colourOf("Bruno : 2 lignes !"), kBlue);
  const int anneOnBruno = bruno.slotNamed("Anne");
  // After the first send, the sender's nextTarget is the server's slot in the sender's own
  // numbering.
  EXPECT_TRUE(eventually([&] { return bruno.table([](PlayerTable& t) { return int{t.nextTarget}; }) == anneOnBruno; }));
  brunoClears(1);
  ASSERT_TRUE(eventually([&] { return anne.log.count("Bruno : 1 ligne !") == 1; }));
  brunoClears(4);
  ASSERT_TRUE(eventually([&] { return carla.log.count("Bruno : Tetris !") == 1; }));
  // The 2-row message must reach only the chosen opponent, not the server or the sender.
  EXPECT_FALSE(anne.log.has("Bruno : 2 lignes !"));
  EXPECT_FALSE(bruno.log.has("Bruno : 2 lignes !"));
  // Every copy counts Bruno's rows.
  for (Copy* copy : {&anne, &carla}) {
    const int slot = copy->slotNamed("Bruno");
    // 2 + 1 + 4 = 7 lines, counted the same on each other copy.
    EXPECT_TRUE(eventually([&] { return copy->table([slot](PlayerTable& t) { return int{t.slots[slot].lines}; }) == 7; }));
  }
}

TEST_F(Match, EachPlayerStartsThreePausesAndAnyoneEndsThem) {
  everybodyReady();
  for (int press = 0; press < 7; ++press) {
    togglePause(anne.game);
    // Traced: presses 0, 2 and 4 start pauses and 1, 3 and 5 end them. Press 6 would start a
    // fourth pause and is refused, so it expects no pause.
    const bool paused = press % 2 == 0 && press < 6;
    for (Copy* copy : {&bruno, &carla}) {
      EXPECT_TRUE(eventually([&] { return (copy->game.pause.load() == PauseState::Key) == paused; })) << press;
    }
  }
  EXPECT_EQ(anne.game.pause.load(), PauseState::None);  // the seventh press was refused
  EXPECT_EQ(carla.log.count("Anne : pause d\xe9marr\xe9" "e"), 3);
  EXPECT_TRUE(eventually([&] { return carla.log.count("Anne : pause termin\xe9" "e") == 3; }));
  EXPECT_TRUE(anne.log.has("Encore 0 pause(s) autoris\xe9" "e(s)"));
  // Bruno may still pause, and Anne may end his pause.
  togglePause(bruno.game);
  ASSERT_TRUE(eventually([&] { return anne.game.pause.load() == PauseState::Key; }));
  togglePause(anne.game);
  EXPECT_TRUE(eventually([&] { return bruno.game.pause.load() == PauseState::None; }));
}

TEST_F(Match, LossesThenWinnerCountedOnEveryCopy) {
  everybodyReady();
  // With one player out of three gone, no winner exists yet, so the server logs no win.
  topOut(bruno);
  for (Copy* copy : {&anne, &carla}) {
    EXPECT_TRUE(eventually([&] { return copy->log.has("Bruno a perdu !"); }));
  }
  EXPECT_FALSE(anne.log.has("Vous avez gagn\xe9 !"));
  // The second loss leaves the server alone, which makes it the winner everywhere.
  topOut(carla);
  ASSERT_TRUE(eventually([&] { return anne.log.has("Vous avez gagn\xe9 !"); }));
  for (Copy* copy : {&bruno, &carla}) {
    EXPECT_TRUE(eventually([&] { return copy->log.has("Anne a gagn\xe9 !"); }));
  }
  for (Copy* copy : {&anne, &bruno, &carla}) {
    EXPECT_TRUE(eventually([&] { return winsOfAnne(*copy) == 1; }));
    const int slot = copy->slotNamed("Anne");
    // The end of the match clears ready, so the next match needs fresh toggles.
    EXPECT_EQ(copy->table([slot](PlayerTable& t) { return t.slots[slot].ready; }), 0);
  }
  EXPECT_TRUE(eventually([&] { return !anne.playing(); }));
  // A second match starts when all are ready again.
  everybodyReady();
}

TEST_F(Match, DepartureDuringAMatchGivesLeftAndTheMatchGoesOn) {
  everybodyReady();
  carla.session.stopNetwork();
  ASSERT_TRUE(eventually([&] { return bruno.log.has("Carla d\xe9" "connect\xe9 !"); }));
  EXPECT_TRUE(eventually([&] { return anne.log.has("Carla d\xe9" "connect\xe9 (127.0.0.1) !"); }));
  EXPECT_TRUE(bruno.playing());
  EXPECT_TRUE(anne.playing());
  // Two players still remain after the departure, so no winner is set yet.
  EXPECT_EQ(anne.table([](PlayerTable& t) { return int{t.winnerSlot}; }), kNoWinner);
  // Only one opponent is left: a loss now names the winner.
  topOut(bruno);
  // The departure left a single opponent, so that opponent's loss names the server as winner.
  EXPECT_TRUE(eventually([&] { return anne.log.has("Vous avez gagn\xe9 !"); }));
}

}  // namespace
}  // namespace pilezo2::net::testing
