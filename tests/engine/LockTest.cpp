// Locks: rows cleared, scores, levels, garbage and the network reports.
#include "tests/engine/Fakes.h"

namespace pilezo2::test {
namespace {

using Cells = PieceCells;

class LockTest : public EngineTest {
 protected:
  LockTest() {
    game.local().playing = 1;
    game.random.set(12345);
    game.nextKind = 3;
  }

  // A vertical I in column 5 covering rows top..top+3, pivot second from the top.
  void placeVerticalI(int top) {
    placePiece(7, Cells{{{top + 1, 5}, {top, 5}, {top + 2, 5}, {top + 3, 5}}});
  }

  void makeNetworkGame() {
    game.players.maxPlayers = 2;
    game.players.playerCount = 2;
  }
};

TEST_F(LockTest, FourRowsAtOnce) {
  for (int row = 18; row <= 21; ++row) fillRow(row, 5);
  game.well[wellIndex(17, 2)] = 4;  // a block above moves down by four
  game.level = 3;
  placeVerticalI(18);
  lockPiece(game);
  // Line points are multiplied by the level: four rows are worth 1200, so level 3 gives 3600, and
  // level 0 gives nothing.
  EXPECT_EQ(game.local().score, 1200u * 3);
  EXPECT_EQ(game.local().lines, 4);
  EXPECT_EQ(game.local().tetrises, 1);
  // The block from row 17 lands in row 21, four rows lower, one for each cleared row below it.
  EXPECT_EQ(game.well[wellIndex(21, 2)], 4);
  for (int row = 1; row <= 4; ++row) EXPECT_TRUE(rowEmpty(row)) << row;
  for (int row = 5; row <= 20; ++row) EXPECT_TRUE(rowEmpty(row)) << row;
  EXPECT_EQ(sound.effects, std::vector<std::string>{kEffectTetris});
  // The next piece takes the kind queued in nextKind by the fixture.
  EXPECT_EQ(game.piece.kind, 3);
  // pieceCounts is indexed by kind minus one, so the locked I (kind 7) is counted in slot 6.
  EXPECT_EQ(game.pieceCounts[6], 1);
}

TEST_F(LockTest, TwoRowsWithAGapBetween) {
  fillRow(21, 5);
  fillRow(20, 5);
  game.well[wellIndex(20, 3)] = 0;  // row 20 stays incomplete
  fillRow(19, 5);
  // Row 18 keeps one cell so that its fall by two rows can be seen.
  game.well[wellIndex(18, 9)] = 2;
  game.level = 1;
  placeVerticalI(18);  // fills column 5 of rows 18..21
  lockPiece(game);
  EXPECT_EQ(game.local().lines, 2);
  // Only rows 21 and 19 are complete, and two rows at level 1 give 100 × 1.
  EXPECT_EQ(game.local().score, 100u);
  // Row 20 drops by one (the cleared row 21 is below it), row 18 by two.
  EXPECT_EQ(game.well[wellIndex(21, 3)], 0);
  EXPECT_EQ(game.well[wellIndex(21, 5)], 7);
  // fillRow writes 8 into the cells it fills, so row 20's leftover cells show up in row 21 as 8.
  EXPECT_EQ(game.well[wellIndex(21, 1)], 8);
  EXPECT_EQ(game.well[wellIndex(20, 9)], 2);
  EXPECT_EQ(game.well[wellIndex(20, 5)], 7);
  EXPECT_TRUE(rowEmpty(19));
  EXPECT_EQ(sound.effects, std::vector<std::string>{kEffectLine});
}

TEST_F(LockTest, ThreeRows) {
  for (int row = 19; row <= 21; ++row) fillRow(row, 5);
  game.level = 2;
  placeVerticalI(18);
  lockPiece(game);
  EXPECT_EQ(game.local().lines, 3);
  // Three rows are worth 300, times level 2.
  EXPECT_EQ(game.local().score, 600u);
  EXPECT_EQ(game.well[wellIndex(21, 5)], 7);  // the I's top cell, dropped by three
  EXPECT_TRUE(rowEmpty(20));
}

TEST_F(LockTest, OneRowMetByTwoCellsCountsOnce) {
  fillRow(21, 5);
  game.well[wellIndex(21, 6)] = 0;
  game.level = 4;
  placePiece(1, Cells{{{20, 5}, {21, 5}, {20, 6}, {21, 6}}});
  lockPiece(game);
  EXPECT_EQ(game.local().lines, 1);
  // Two piece cells land in row 21, but the row is removed once: one row at level 4 gives 40 × 4 =
  // 160.
  EXPECT_EQ(game.local().score, 160u);
  EXPECT_EQ(game.well[wellIndex(21, 5)], 1);
  EXPECT_EQ(game.well[wellIndex(21, 6)], 1);
  // Row 20 held only the O's top cells, so after it drops, row 21 holds nothing but them.
  EXPECT_EQ(game.well[wellIndex(21, 1)], 0);
}

TEST_F(LockTest, LineScoresAtLevelsZeroAndNine) {
  const std::uint32_t points[] = {0, 40, 100, 300, 1200};
  for (std::uint8_t level : {0, 9}) {
    for (int rows = 1; rows <= 4; ++rows) {
      resetWell(game);
      game.local().score = 0;
      game.local().lines = 0;
      game.level = level;
      // Fills the bottom `rows` rows, from 22 - rows to 21; for example, rows 3 fills 19, 20 and
      // 21.
      for (int row = 22 - rows; row <= 21; ++row) fillRow(row, 5);
      placeVerticalI(18);
      lockPiece(game);
      // At level 0 every count scores 0; at level 9 four rows give 10800.
      EXPECT_EQ(game.local().score, points[rows] * level) << rows << " rows at level " << int(level);
      EXPECT_EQ(game.local().lines, rows);
    }
  }
}

TEST_F(LockTest, LockWithoutClearPlaysPoseAndKeepsLevel) {
  game.local().lines = 9;
  placeVerticalI(18);
  lockPiece(game);
  // One more line would make ten, but a lock that clears nothing leaves the level as it is.
  EXPECT_EQ(game.level, 0);
  EXPECT_EQ(sound.effects, std::vector<std::string>{kEffectLock});
  EXPECT_TRUE(network.reports.empty());  // solo: nothing reported
}

struct LevelCase {
  std::uint8_t startLevel;
  std::uint8_t linesBefore;
  int cleared;
  std::uint8_t expectedLevel;
};

TEST_F(LockTest, LevelProgression) {
  // After a clear the level rises by exactly one when lines / 10 exceeds it: 59 + 1 = 60 gives 6 >
  // 5, so level 5 becomes 6, while 29 + 4 = 33 gives 3 but level 1 only reaches 2.
  const LevelCase cases[] = {
      {0, 8, 1, 0},   {0, 9, 1, 1},  {1, 19, 1, 2},  {0, 9, 4, 1},  // 9 -> 13: one level
      {5, 10, 1, 5},  {5, 58, 1, 5}, {5, 59, 1, 6},  {1, 29, 4, 2},  // one level per lock
      {0, 254, 1, 1},                                                // 255: 25 > 0
  };
  for (const LevelCase& c : cases) {
    resetWell(game);
    game.level = c.startLevel;
    game.local().lines = c.linesBefore;
    for (int row = 22 - c.cleared; row <= 21; ++row) fillRow(row, 5);
    placeVerticalI(18);
    lockPiece(game);
    EXPECT_EQ(game.level, c.expectedLevel) << int(c.startLevel) << " with " << int(c.linesBefore) << "+" << c.cleared;
  }
}

TEST_F(LockTest, LinesWrapAfter255AndNoLevelFollows) {
  game.level = 25;
  game.local().lines = 254;
  for (int row = 20; row <= 21; ++row) fillRow(row, 5);
  placeVerticalI(18);
  lockPiece(game);
  // lines is one byte: 254 + 2 wraps to 0, and 0 / 10 is not above level 25.
  EXPECT_EQ(game.local().lines, 0);
  EXPECT_EQ(game.level, 25);
}

TEST_F(LockTest, ReceivedRowsPushTheStackUpAndKeepTheNextPieces) {
  makeNetworkGame();
  game.well[wellIndex(21, 3)] = 5;
  game.well[wellIndex(2, 7)] = 6;  // lost over the top
  // Three received rows wait for the next lock, which applies them.
  game.pendingRows = 3;

  Game twin;  // the same game without the rows received
  twin.random.set(game.random.get());

  // Kind 2 at base row 10 clears nothing, so only the received rows change the stack.
  placePiece(2, pieceCells(2, 10, 4));
  lockPiece(game);
  EXPECT_EQ(game.pendingRows, 0);
  // Everything is pushed up by three: row 21 goes to row 18, and row 2 would go above row 0, so it
  // is dropped.
  EXPECT_EQ(game.well[wellIndex(18, 3)], 5);
  EXPECT_EQ(game.well[wellIndex(2, 7)], 0);
  for (int row = 19; row <= 21; ++row) {
    int garbage = 0;
    for (int c = 1; c <= 10; ++c) garbage += game.well[wellIndex(row, c)] == kWallCell;
    EXPECT_GE(garbage, 1);
    // Each received row has one to six wall cells in the ten visible columns, so none of them is
    // full.
    EXPECT_LE(garbage, 6);
  }
  twin.nextKind = 3;
  spawnPiece(twin);
  // Spawning in twin with no rows received gives the same next kind and random state, so garbage
  // does not use the draws that pick pieces.
  EXPECT_EQ(game.nextKind, twin.nextKind);
  EXPECT_EQ(game.random.get(), twin.random.get());
  // A network lock that clears nothing reports 0.
  EXPECT_EQ(network.reports, std::vector<int>{0});
}

TEST_F(LockTest, GarbageCountsAtTheEdges) {
  Game other;
  resetWell(other);
  other.random.set(99);
  pushGarbageRows(other.well, other.random, 20);
  for (int row = 2; row <= 21; ++row) EXPECT_FALSE(other.well[wellIndex(row, 0)] == 0);
  // pushGarbageRows leaves the generator passed to it at its old state.
  EXPECT_EQ(other.random.get(), 99u);
  const Well before = other.well;
  pushGarbageRows(other.well, other.random, 23);
  // A count of 23 is more than the 22 rows that fit, and the well is left unchanged.
  EXPECT_EQ(other.well, before);
  pushGarbageRows(other.well, other.random, 22);  // reaches row 0, never the floor
  for (int c = 0; c < kWellColumns; ++c) EXPECT_EQ(other.well[wellIndex(22, c)], kWallCell);
}

TEST_F(LockTest, NetworkMessagesForClearedRows) {
  makeNetworkGame();
  // msgSelf makes the engine log the local player's own clears.
  game.settings.msgSelf = 1;
  const char* expected[] = {"1 ligne !", "2 lignes !", "3 lignes !", "Tetris !"};
  for (int rows = 1; rows <= 4; ++rows) {
    resetWell(game);
    for (int row = 22 - rows; row <= 21; ++row) fillRow(row, 5);
    placeVerticalI(18);
    lockPiece(game);
    ASSERT_EQ(log.lines.size(), static_cast<std::size_t>(rows));
    EXPECT_EQ(log.lines.back().text, expected[rows - 1]);
    // Each of these messages is logged in red.
    EXPECT_EQ(log.lines.back().colour, 0xFF0000u);
  }
  // Each lock reports the number of rows it cleared.
  EXPECT_EQ(network.reports, (std::vector<int>{1, 2, 3, 4}));
}

TEST(SameSeedTest, TwoCopiesBuildTheSameGarbageAndPieces) {
  Game a;
  Game b;
  for (Game* g : {&a, &b}) {
    quietGame(*g);
    g->random.set(0xC0FFEE);
    g->height = 15;
    g->local().ready = 1;
    g->pause = PauseState::Key;  // no step runs: only the start is compared
    startGame(*g);
    // startGame ends any pause, so the key pause is set again after the start.
    g->pause = PauseState::Key;
  }
  EXPECT_EQ(a.well, b.well);
  EXPECT_EQ(a.piece.kind, b.piece.kind);
  EXPECT_EQ(a.nextKind, b.nextKind);
  // Rows 7..21 hold garbage, row 6 and above nothing.
  for (int row = 7; row <= 21; ++row) {
    int garbage = 0;
    for (int c = 1; c <= 10; ++c) garbage += a.well[wellIndex(row, c)] == kWallCell;
    EXPECT_GE(garbage, 1) << row;
  }
  for (int row = 0; row <= 6; ++row) {
    for (int c = 1; c <= 10; ++c) EXPECT_EQ(a.well[wellIndex(row, c)], 0);
  }
  // The threads are stopped before both games are driven by hand below.
  stopGameThread(a);
  stopGameThread(b);
  // Rows received by one copy only do not change its pieces.
  a.pendingRows = 4;
  a.players.maxPlayers = b.players.maxPlayers = 2;
  for (int i = 0; i < 20; ++i) {
    for (Game* g : {&a, &b}) {
      // Each round starts from an empty play area with the current piece at base row 18, so only
      // the pending rows differ between the copies.
      clearPlayArea(*g);
      g->local().playing = 1;
      g->piece.cells = g->lastGood = pieceCells(g->piece.kind, 18, 4);
      lockPiece(*g);
    }
    // A second batch arrives later, so rows received partway through are checked too.
    if (i == 5) a.pendingRows = 2;
    ASSERT_EQ(a.piece.kind, b.piece.kind) << i;
    ASSERT_EQ(a.nextKind, b.nextKind) << i;
  }
}

}  // namespace
}  // namespace pilezo2::test
