// A lock that clears four rows (animation waits at zero, so the
// figure is the engine's own work: clear, score, close the gaps, spawn), and packing the board bitmap.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"

namespace pilezo2 {
namespace {

void quiet(Game& game) {
  game.clearFrameMs = 0;
  game.clearPauseMs = 0;
  game.fillFrameMs = 0;
  game.gameOverHoldMs = 0;
  game.settings.downWait = 0;
}

// Rows 18..21 full but for column 5, a vertical I about to fill them.
void setUpFourRows(Game& game) {
  resetWell(game);
  for (int row = 18; row <= 21; ++row) {
    for (int c = 1; c <= kVisibleColumns; ++c) game.well[wellIndex(row, c)] = c == 5 ? 0 : 3;
  }
  for (int c = 2; c <= kVisibleColumns; c += 2) game.well[wellIndex(17, c)] = 2;
  game.piece.kind = 7;
  game.piece.cells = {{{19, 5}, {18, 5}, {20, 5}, {21, 5}}};
  game.lastGood = game.piece.cells;
  game.nextKind = 3;
}

void BM_LockWithFourRowClear(benchmark::State& state) {
  Game game;
  quiet(game);
  game.local().playing = 1;
  game.level = 10;
  setUpFourRows(game);
  const Well well = game.well;
  const FallingPiece piece = game.piece;
  // Restoring the well (288 bytes) costs far less than pausing the timer would.
  for (auto _ : state) {
    game.well = well;
    game.piece = piece;
    game.lastGood = piece.cells;
    game.local().lines = 0;
    lockPiece(game);
    benchmark::DoNotOptimize(game.well.data());
  }
}
BENCHMARK(BM_LockWithFourRowClear);

void BM_PackBoard(benchmark::State& state) {
  Game game;
  resetWell(game);
  GameRandom random;
  random.set(1);
  fillStartGarbage(game.well, random, 15);
  std::uint8_t board[kBoardBytes];
  for (auto _ : state) {
    packBoard(game.well, board);
    benchmark::DoNotOptimize(board);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PackBoard);

}  // namespace
}  // namespace pilezo2
