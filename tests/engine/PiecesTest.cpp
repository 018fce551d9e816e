// Spawn cells, moves and turns against walls and stack, and the key latches.
#include "tests/engine/Fakes.h"

namespace pilezo2::test {
namespace {

using Cells = PieceCells;

struct SpawnCase {
  PieceKind kind;
  Cells cells;
};

TEST(PieceCellsTest, SpawnCellsOfEveryKind) {
  // Each spawn at base (2, 4) puts the pivot, listed first, at (2, 5); the other three cells
  // follow in a fixed order for each kind.
  const SpawnCase cases[] = {
      {1, {{{2, 5}, {3, 5}, {2, 6}, {3, 6}}}}, {2, {{{2, 5}, {3, 4}, {2, 6}, {3, 5}}}},
      {3, {{{2, 5}, {2, 4}, {2, 6}, {3, 5}}}}, {4, {{{2, 5}, {2, 4}, {3, 6}, {3, 5}}}},
      {5, {{{2, 5}, {2, 4}, {2, 6}, {3, 4}}}}, {6, {{{2, 5}, {2, 4}, {2, 6}, {3, 6}}}},
      {7, {{{2, 5}, {2, 4}, {2, 6}, {2, 7}}}},
  };
  for (const SpawnCase& c : cases) {
    EXPECT_EQ(pieceCells(c.kind, 2, 4), c.cells) << "kind " << int(c.kind);
    // The preview is the same shape from base (0, 0).
    Cells preview = c.cells;
    // Shifting by the base turns (2, 5) into (0, 1).
    for (Cell& cell : preview) cell = {cell.row - 2, cell.column - 4};
    EXPECT_EQ(pieceCells(c.kind, 0, 0), preview) << "kind " << int(c.kind);
  }
}

TEST(GravityTest, IntervalsOfLevelsZeroToTwentyOne) {
  // The intervals fall by 90 per level up to level 9 (1000 to 190), then by 15 from 160 at level
  // 10 to 25 at level 19, and stay at 10 from level 20 on.
  const std::uint16_t expected[] = {1000, 910, 820, 730, 640, 550, 460, 370, 280, 190, 160,
                                    145,  130, 115, 100, 85,  70,  55,  40,  25,  10,  10};
  for (unsigned level = 0; level < std::size(expected); ++level) {
    EXPECT_EQ(gravityInterval(level), expected[level]) << "level " << level;
  }
  // Any level past the table keeps the lowest value, 10.
  EXPECT_EQ(gravityInterval(255), 10);
}

TEST(RandomTest, ExactRecurrence) {
  GameRandom random;
  random.set(1);
  // draw advances the state as state × 1103515245 + 12345 and returns its top 16 bits.
  EXPECT_EQ(random.draw(), (1u * 1103515245u + 12345u) >> 16);
  // From seed 1 the new state is 1103515245 + 12345.
  EXPECT_EQ(random.get(), 1103527590u);
  random.set(0xFFFFFFFFu);
  // The recurrence wraps modulo 2^32, as 32-bit unsigned arithmetic does.
  EXPECT_EQ(random.get() * 1103515245u + 12345u, static_cast<std::uint32_t>(0xFFFFFFFFull * 1103515245ull + 12345ull));
}

TEST(BoardTest, PacksVisibleRowsLowBitFirst) {
  Game game;
  resetWell(game);
  game.well[wellIndex(2, 1)] = 3;    // cell 0: top-left
  game.well[wellIndex(21, 10)] = 8;  // cell 199: bottom-right
  game.well[wellIndex(3, 2)] = 1;    // cell 11
  game.well[wellIndex(1, 5)] = 7;    // hidden row: not sent
  // Only visible rows 2..21 and columns 1..10 are packed, one bit per cell: index = (row - 2) × 10
  // + (column - 1), byte index / 8, bit index % 8.
  std::uint8_t board[kBoardBytes];
  packBoard(game.well, board);
  EXPECT_EQ(board[0], 0x01);
  // Cell 11 is byte 1, bit 3, so 0x08.
  EXPECT_EQ(board[1], 0x08);
  // Cell 199 is byte 24, bit 7, so 0x80.
  EXPECT_EQ(board[24], 0x80);
  for (int i = 2; i < 24; ++i) EXPECT_EQ(board[i], 0) << i;
}

class ActionTest : public EngineTest {};

TEST_F(ActionTest, TurnsOfTheIPieceFromSpawn) {
  playPiece(7);
  applyAction(game, TurnRight);
  EXPECT_EQ(game.piece.cells, (Cells{{{2, 5}, {1, 5}, {3, 5}, {4, 5}}}));
  EXPECT_EQ(game.lastGood, game.piece.cells);
  // The turn key must be released before another turn is accepted.
  releaseTurnKey(game);
  playPiece(7);
  applyAction(game, TurnLeft);
  // Turning left mirrors this: two cells above the pivot, up into hidden row 0.
  EXPECT_EQ(game.piece.cells, (Cells{{{2, 5}, {3, 5}, {1, 5}, {0, 5}}}));
}

TEST_F(ActionTest, WallsRefuseMovesAndKeepThePosition) {
  playPiece(3);
  // The T's left cell starts in column 4, so three moves reach column 1 and the other seven are
  // refused.
  for (int i = 0; i < 10; ++i) applyAction(game, MoveLeft);
  const Cells atLeft = game.piece.cells;
  EXPECT_EQ(atLeft[1].column, 1);  // the T's left cell rests against the wall
  applyAction(game, MoveLeft);
  EXPECT_EQ(game.piece.cells, atLeft);
  for (int i = 0; i < 12; ++i) applyAction(game, MoveRight);
  // Moving right the same way stops with the right cell in column 10.
  EXPECT_EQ(game.piece.cells[2].column, 10);
  // lastGood follows the last accepted position.
  EXPECT_EQ(game.lastGood, game.piece.cells);
}

TEST_F(ActionTest, VerticalIAgainstTheLeftWallCannotTurn) {
  playPiece(7);
  placePiece(7, Cells{{{10, 1}, {9, 1}, {11, 1}, {12, 1}}});
  for (Action turn : {TurnLeft, TurnRight}) {
    applyAction(game, turn);
    releaseTurnKey(game);
    EXPECT_EQ(game.piece.cells, (Cells{{{10, 1}, {9, 1}, {11, 1}, {12, 1}}}));
  }
}

TEST_F(ActionTest, StackRefusesMoveAndTurn) {
  playPiece(7);
  game.well[wellIndex(2, 8)] = 5;  // right of the I
  game.well[wellIndex(3, 5)] = 5;  // under the pivot: blocks both vertical turns
  const Cells spawn = game.piece.cells;
  applyAction(game, MoveRight);
  EXPECT_EQ(game.piece.cells, spawn);
  applyAction(game, TurnRight);
  EXPECT_EQ(game.piece.cells, spawn);
  // Refused actions do not redraw the piece.
  EXPECT_EQ(view.pieceRedraws, 0);
}

TEST_F(ActionTest, TurnIntoHiddenRowsIsAccepted) {
  playPiece(7);
  applyAction(game, TurnLeft);
  // The left turn puts its last cell in hidden row 0, and the turn is still taken.
  EXPECT_EQ(game.piece.cells[3], (Cell{0, 5}));
}

TEST_F(ActionTest, OPieceNeverTurnsButMoves) {
  playPiece(1);
  const Cells spawn = game.piece.cells;
  for (Action turn : {TurnLeft, TurnRight, TurnLeft}) {
    applyAction(game, turn);
    releaseTurnKey(game);
  }
  EXPECT_EQ(game.piece.cells, spawn);
  applyAction(game, MoveLeft);
  // One move left shifts the pivot from (2, 5) to (2, 4).
  EXPECT_EQ(game.piece.cells[0], (Cell{2, 4}));
}

TEST_F(ActionTest, OneTurnPerKeyPress) {
  playPiece(3);
  const Cells spawn = game.piece.cells;
  applyAction(game, TurnRight);
  const Cells once = game.piece.cells;
  EXPECT_NE(once, spawn);
  applyAction(game, TurnRight);  // auto-repeat of the held key
  applyAction(game, TurnRight);
  EXPECT_EQ(game.piece.cells, once);
  releaseTurnKey(game);
  // After the release, the next press turns the piece again.
  applyAction(game, TurnRight);
  EXPECT_NE(game.piece.cells, once);
}

TEST_F(ActionTest, NothingWhilePausedOrNotPlaying) {
  playPiece(3);
  const Cells spawn = game.piece.cells;
  game.pause = PauseState::Key;
  applyAction(game, MoveLeft);
  // MoveFall while paused does not start a fast drop.
  applyAction(game, MoveFall);
  EXPECT_EQ(game.piece.cells, spawn);
  EXPECT_FALSE(game.fastDrop);
  game.pause = PauseState::None;
  game.local().playing = 0;
  // With the game not playing, moves are ignored as well.
  applyAction(game, MoveLeft);
  EXPECT_EQ(game.piece.cells, spawn);
}

TEST_F(ActionTest, DropArmingAcrossASpawn) {
  playPiece(3);
  // A fixed seed makes spawnPiece draw the same kinds on every run.
  game.random.set(7);
  applyAction(game, MoveFall);
  EXPECT_TRUE(game.fastDrop);
  // MoveFall drops instantly; MoveDown below drops in soft mode.
  EXPECT_EQ(game.dropMode, DropMode::Instant);
  // The piece locks and the next one spawns with the key still held.
  spawnPiece(game);
  EXPECT_FALSE(game.fastDrop);
  EXPECT_FALSE(game.dropArmed);
  // A spawn while the key is held disarms both drop keys and falls back to soft mode, so the held
  // key does not carry into the new piece.
  EXPECT_EQ(game.dropMode, DropMode::Soft);
  applyAction(game, MoveFall);  // auto-repeat
  applyAction(game, MoveDown);
  // Neither drop key acts again until it is released.
  EXPECT_FALSE(game.fastDrop);
  releaseDropKey(game);
  applyAction(game, MoveDown);
  // After the release, MoveDown starts a fast drop in soft mode.
  EXPECT_TRUE(game.fastDrop);
  EXPECT_EQ(game.dropMode, DropMode::Soft);
  // A spawn without a held key leaves the drop keys armed.
  releaseDropKey(game);
  spawnPiece(game);
  EXPECT_TRUE(game.dropArmed);
}

TEST_F(ActionTest, StepLocksAPieceRestingOnTheFloorWithoutMovingIt) {
  playPiece(1);
  placePiece(1, Cells{{{20, 5}, {21, 5}, {20, 6}, {21, 6}}});
  game.random.set(3);
  // The O already rests on the floor, so the step locks it where it is instead of moving it.
  stepPiece(game);
  EXPECT_EQ(game.well[wellIndex(21, 5)], 1);
  EXPECT_EQ(game.well[wellIndex(20, 6)], 1);
  EXPECT_EQ(game.well[wellIndex(19, 5)], 0);
  EXPECT_EQ(game.pieceCounts[0], 1);
}

TEST_F(ActionTest, InstantDropFromSpawnScoresRowsFallenPlusOne) {
  playPiece(1);  // O: bottom cells in row 3, floor below row 21: 18 rows to fall
  game.random.set(11);
  applyAction(game, MoveFall);
  int steps = 0;
  while (game.pieceCounts[0] == 0 && steps < 100) {
    stepPiece(game);
    ++steps;
  }
  // Eighteen steps bring it to the floor, and the nineteenth locks it.
  EXPECT_EQ(steps, 19);
  // At level 0 clears score nothing, so the score is only the drop bonus: 18 rows fallen plus one.
  EXPECT_EQ(game.local().score, 19u);
  EXPECT_EQ(game.well[wellIndex(21, 6)], 1);
}

TEST_F(ActionTest, SpawnOnOneTakenCellEndsTheGame) {
  // Each of the four spawn cells of kind 6 is tried as the only taken cell.
  const Cells spawn = pieceCells(6, 2, 4);
  for (const Cell& taken : spawn) {
    resetWell(game);
    playPiece(6);
    game.local().ready = 1;
    game.well[wellIndex(taken.row, taken.column)] = 8;
    spawnPiece(game);
    EXPECT_FALSE(game.local().playing) << taken.row << "," << taken.column;
    EXPECT_TRUE(game.local().lost);
    // A loss also clears ready.
    EXPECT_FALSE(game.local().ready);
  }
}

TEST_F(ActionTest, StackInHiddenRowsAwayFromSpawnDoesNotEndTheGame) {
  playPiece(6);
  game.well[wellIndex(0, 1)] = 5;
  game.well[wellIndex(1, 1)] = 5;
  game.well[wellIndex(3, 5)] = 5;  // just under the spawn, not on it
  spawnPiece(game);
  // Only the spawn cells count; taken cells elsewhere, even in hidden rows 0 and 1, do not end the
  // game.
  EXPECT_TRUE(game.local().playing);
}

}  // namespace
}  // namespace pilezo2::test
