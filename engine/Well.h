#pragma once
// The well, the piece kinds and the falling piece.
#include <array>
#include <cstdint>

namespace pilezo2 {

// 0 none, 1 O, 2 S, 3 T, 4 Z, 5 L, 6 J, 7 I. The value doubles as the block tile index;
// 8 is the wall, floor and garbage tile.
using PieceKind = std::uint8_t;
inline constexpr PieceKind kNoPiece = 0;
inline constexpr PieceKind kKindCount = 7;
inline constexpr std::uint8_t kWallCell = 8;

inline constexpr int kWellRows = 24;
inline constexpr int kWellColumns = 12;
inline constexpr int kFloorRow = 22;
inline constexpr int kFirstVisibleRow = 2;  // rows 0 and 1 are hidden above the picture
inline constexpr int kVisibleRows = 20;
inline constexpr int kVisibleColumns = 10;

// Row after row; cell (r, c) is at r * kWellColumns + c.
using Well = std::array<std::uint8_t, kWellRows * kWellColumns>;

inline constexpr int wellIndex(int row, int column) { return row * kWellColumns + column; }

struct Cell {
  std::int32_t row = 0;
  std::int32_t column = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

using PieceCells = std::array<Cell, 4>;  // cell 0 is the rotation pivot

struct FallingPiece {
  PieceKind kind = kNoPiece;
  PieceCells cells{};
};

}  // namespace pilezo2
