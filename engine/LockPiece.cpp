// A piece that cannot fall further: rows cleared, score and level, garbage, next piece.
#include <atomic>
#include <cstring>

#include "engine/Colours.h"
#include "engine/Engine.h"
#include "engine/TableAccess.h"

namespace pilezo2 {

namespace {
constexpr int kLastPlayRow = kFloorRow - 1;  // row 21, the lowest the pieces reach
constexpr int kClearFrames = 5;
constexpr int kRowsPerLevel = 10;
constexpr int kGarbageCellsPerPushedRow = 6;
constexpr int kGarbageCellsPerStartRow = 7;
// Rows 0..21 can take garbage; a larger batch would start above the well.
constexpr int kMostGarbageRows = kFloorRow;
constexpr std::uint32_t kLineScore[5] = {0, 40, 100, 300, 1200};

using RowMarks = std::array<bool, kWellRows>;

bool rowIsFull(const Well& well, int row) {
  for (int column = 1; column <= kVisibleColumns; ++column) {
    if (well[wellIndex(row, column)] == 0) return false;
  }
  return true;
}

void emptyRow(Well& well, int row) {
  std::memset(&well[wellIndex(row, 1)], 0, kVisibleColumns);
}

void copyRow(Well& well, int from, int to) {
  std::memmove(&well[wellIndex(to, 1)], &well[wellIndex(from, 1)], kVisibleColumns);
}

// Rows are looked at through the piece's cells; a row met twice counts once.
int clearFullRows(Game& game, RowMarks& marked) {
  int cleared = 0;
  for (const Cell& cell : game.piece.cells) {
    const int row = cell.row;
    if (row < 0 || row > kLastPlayRow || marked[row] || !rowIsFull(game.well, row)) continue;
    emptyRow(game.well, row);
    marked[row] = true;
    ++cleared;
  }
  return cleared;
}

// The rows empty from the middle outwards; rows 0 and 1 are not on screen.
void animateClear(Game& game, const RowMarks& marked) {
  for (int k = 0; k < kClearFrames; ++k) {
    for (int row = kFirstVisibleRow; row <= kLastPlayRow; ++row) {
      if (!marked[row]) continue;
      game.view->restoreWellCell(4 - k, row - kFirstVisibleRow);
      game.view->restoreWellCell(5 + k, row - kFirstVisibleRow);
    }
    game.view->presentWell();
    preciseSleep(game.clearFrameMs);
  }
}

// Each kept row of 1..21 drops by the marked rows below it; row 0 never moves. A marked
// row 0 was emptied already, so only the marked rows of 1..21 leave room at the top.
void closeGaps(Well& well, const RowMarks& marked) {
  int to = kLastPlayRow;
  for (int from = kLastPlayRow; from >= 1; --from) {
    if (marked[from]) continue;
    if (from != to) copyRow(well, from, to);
    --to;
  }
  for (int row = 1; row <= to; ++row) emptyRow(well, row);
}

void scoreClear(Game& game, const RowMarks& marked, int cleared) {
  const std::uint8_t level = game.level;
  const std::uint8_t lines = withTable(game, [&](PlayerTable& t) {
    PlayerEntry& local = t.local();
    local.lines = static_cast<std::uint8_t>(local.lines + cleared);
    if (cleared == 4) ++local.tetrises;
    local.score += kLineScore[cleared] * level;
    return local.lines;
  });
  game.sound->playEffect(cleared == 4 ? kEffectTetris : kEffectLine);
  animateClear(game, marked);
  preciseSleep(game.clearPauseMs);
  if (lines / kRowsPerLevel > level) {
    game.level = static_cast<std::uint8_t>(level + 1);
    preciseSleep(game.clearPauseMs);
    game.sound->playEffect(kEffectLevel);
  }
  closeGaps(game.well, marked);
}

void reportClear(Game& game, int cleared) {
  const int pending = game.pendingRows.exchange(0);
  if (pending != 0) pushGarbageRows(game.well, game.random, pending);
  if (game.settings.msgSelf && cleared > 0) {
    if (cleared == 4) {
      game.log->addMessage("Tetris !", kColourBlue);
    } else if (cleared == 1) {
      game.log->addMessage("1 ligne !", kColourBlue);
    } else {
      game.log->addMessageF(kColourBlue, "%d lignes !", cleared);
    }
  }
  game.network->reportBoard(cleared);
}
}  // namespace

void pushGarbageRows(Well& well, GameRandom& random, int count) {
  if (count <= 0 || count > kMostGarbageRows) return;
  for (int row = kFirstVisibleRow; row <= kLastPlayRow - count; ++row) copyRow(well, row + count, row);
  // Every copy of a match draws the same pieces whatever it receives.
  const std::uint32_t saved = random.get();
  for (int row = kFloorRow - count; row <= kLastPlayRow; ++row) {
    emptyRow(well, row);
    for (int i = 0; i < kGarbageCellsPerPushedRow; ++i) {
      well[wellIndex(row, static_cast<int>(random.draw() % kVisibleColumns) + 1)] = kWallCell;
    }
  }
  random.set(saved);
}

void fillStartGarbage(Well& well, GameRandom& random, int height) {
  if (height > kMostGarbageRows) height = kMostGarbageRows;
  for (int row = kLastPlayRow; row >= kFloorRow - height; --row) {
    for (int i = 0; i < kGarbageCellsPerStartRow; ++i) {
      well[wellIndex(row, static_cast<int>(random.draw() % kVisibleColumns) + 1)] = kWallCell;
    }
  }
}

void lockPiece(Game& game) {
  const PieceKind kind = game.piece.kind;
  for (const Cell& cell : game.piece.cells) {
    if (cellAt(game.well, cell.row, cell.column) != kWallCell) game.well[wellIndex(cell.row, cell.column)] = kind;
  }
  RowMarks marked{};
  const int cleared = clearFullRows(game, marked);
  if (cleared > 0) {
    scoreClear(game, marked, cleared);
  } else {
    game.sound->playEffect(kEffectLock);
  }
  if (isNetworkGame(game)) reportClear(game, cleared);
  if (kind >= 1 && kind <= kKindCount) ++game.pieceCounts[kind - 1];
  game.piece.kind = game.nextKind;
  spawnPiece(game);
}

}  // namespace pilezo2
