#pragma once
// Where everything sits in the window, in client coordinates.
#include <cstdint>

namespace pilezo2 {

struct Point {
  int x = 0;
  int y = 0;
};

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

inline constexpr int kScreenWidth = 801;  // widest client area: eight players
inline constexpr int kScreenHeight = 408;
inline constexpr int kBaseWidth = 325;    // solo client area, and the background picture

inline constexpr int kCellSize = 20;
inline constexpr int kWellX = 121;
inline constexpr int kWellY = 4;
inline constexpr int kWellWidth = 200;
inline constexpr int kWellHeight = 400;
inline constexpr int kNextX = 18;
inline constexpr int kNextY = 106;
inline constexpr int kNextWidth = 80;
inline constexpr int kNextHeight = 40;
inline constexpr int kTileSheetWidth = 20;
inline constexpr int kTileSheetHeight = 160;
inline constexpr int kTileCount = 8;
inline constexpr int kIconWidth = 32;
inline constexpr int kIconHeight = 16;
inline constexpr int kIconCell = 8;
inline constexpr int kIconX = 18;
inline constexpr int kIconY = 188;
inline constexpr int kStatRowStep = 24;
inline constexpr int kOpponentSurfaces = 8;
inline constexpr int kBoardWidth = 60;
inline constexpr int kBoardHeight = 120;
inline constexpr int kBoardCell = 6;
inline constexpr int kOpponentStep = 68;  // one opponent column, also the widening step

// The five white frames, each closed by repeating its first corner.
using Outline = Point[5];
inline constexpr Outline kScoreFrame = {{2, 2}, {116, 2}, {116, 77}, {2, 77}, {2, 2}};
inline constexpr Outline kNextFrame = {{2, 80}, {116, 80}, {116, 157}, {2, 157}, {2, 80}};
inline constexpr Outline kStatsFrame = {{2, 160}, {116, 160}, {116, 360}, {2, 360}, {2, 160}};
inline constexpr Outline kInfoFrame = {{2, 363}, {116, 363}, {116, 405}, {2, 405}, {2, 363}};
inline constexpr Outline kWellFrame = {{119, 2}, {322, 2}, {322, 405}, {119, 405}, {119, 2}};

// Opponent columns beyond the first four shown; the window widens by one column per
// player above five.
constexpr int extraColumns(int maxPlayers) { return maxPlayers >= 5 ? maxPlayers - 1 : 4; }
constexpr int clientWidth(int maxPlayers) {
  return maxPlayers == 0 ? kBaseWidth : kBaseWidth + kOpponentStep * extraColumns(maxPlayers);
}
// Right edge of the message log panel, also in solo play.
constexpr int messageLogRight(int maxPlayers) { return 322 + kOpponentStep * extraColumns(maxPlayers); }

}  // namespace pilezo2
