// The cells of each kind and the test of a position against the well.
#include "engine/Engine.h"

namespace pilezo2 {

namespace {
// Column offset of cell 3 per kind 0..7.
constexpr int kLastCellColumn[8] = {0, 2, 1, 1, 1, 0, 2, 3};
constexpr PieceKind kKindI = 7;
}  // namespace

// Cell 0 is always at (baseRow, baseColumn + 1), and the other three cells are placed from the
// kind. For kind 1 the cells are (r, c+1), (r+1, c+1), (r, c+2) and (r+1, c+2), a 2x2 block. For
// kind 7 they are (r, c+1), (r, c), (r, c+2) and (r, c+3), one flat row of four.
PieceCells pieceCells(PieceKind kind, int baseRow, int baseColumn) {
  // Kinds above 7 are treated as kind 0, which keeps the index into kLastCellColumn within 0..7.
  const int k = kind <= kKindI ? kind : kNoPiece;
  PieceCells cells;
  cells[0] = {baseRow, baseColumn + 1};
  cells[1] = {baseRow + (k < 3 ? 1 : 0), baseColumn + (k < 2 ? 1 : 0)};
  cells[2] = {baseRow + (k == 4 ? 1 : 0), baseColumn + 2};
  cells[3] = {baseRow + (k < 7 ? 1 : 0), baseColumn + kLastCellColumn[k]};
  return cells;
}

// The remainder is 0..6, so the result is 1..7 and never kNoPiece.
PieceKind drawKind(GameRandom& random) { return static_cast<PieceKind>(random.draw() % kKindCount + 1); }

std::uint8_t cellAt(const Well& well, int row, int column) {
  // Off-grid cells read as wall, so no position that leaves the well is ever free.
  if (row < 0 || row >= kWellRows || column < 0 || column >= kWellColumns) return kWallCell;
  return well[wellIndex(row, column)];
}

bool positionIsFree(const Well& well, const PieceCells& cells) {
  for (const Cell& cell : cells) {
    if (cellAt(well, cell.row, cell.column) != 0) return false;
  }
  return true;
}

PieceCells landingCells(const Well& well, const PieceCells& cells) {
  if (!positionIsFree(well, cells)) return cells;
  PieceCells landed = cells;
  // This ends because rows past the bottom read as wall.
  for (;;) {
    PieceCells below = landed;
    for (Cell& cell : below) ++cell.row;
    if (!positionIsFree(well, below)) return landed;
    landed = below;
  }
}

void packBoard(const Well& well, std::uint8_t board[kBoardBytes]) {
  for (int i = 0; i < kBoardBytes; ++i) board[i] = 0;
  int k = 0;
  for (int v = 0; v < kVisibleRows; ++v) {
    // Column 1 skips the left wall. Bit k is v * 10 + u, so visible row 1, column 3 gives k = 13,
    // which is byte 1, bit 5.
    const std::uint8_t* row = &well[wellIndex(v + kFirstVisibleRow, 1)];
    for (int u = 0; u < kVisibleColumns; ++u, ++k) {
      if (row[u] != 0) board[k >> 3] |= static_cast<std::uint8_t>(1u << (k & 7));
    }
  }
}

}  // namespace pilezo2
