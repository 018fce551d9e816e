/*
 * Builds the preview mock-up by copying the background, drawing white one-pixel frames for the
 * panels and the well, and stamping 20-pixel tiles from the block sheet into the well and the
 * next-piece box; also enlarges pictures by repeating pixels.
 */
#include "tools/skins/Preview.h"

#include <array>

namespace pilezo2::skins {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr int kWellX = 121, kWellY = 4, kCell = 20;

// Rows from the top of the visible well; '.' empty, digits are cell values.
constexpr std::array<const char*, 20> kWell = {
    "..........", "..........", "....33....", ".....3....", "..........",
    "..........", "..........", "..........", "..........", "..........",
    "..........", "..........", "7.........", "7.........", "7.....1...",
    "7.4...11.6", "4455.22.66", "5142.22.26", "5114411526", "8888.88888"};

void outline(gif::Picture& p, int x0, int y0, int x1, int y1) {
  for (int x = x0; x <= x1; ++x) p.at(x, y0) = p.at(x, y1) = kWhite;
  for (int y = y0; y <= y1; ++y) p.at(x0, y) = p.at(x1, y) = kWhite;
}

// The sheet stacks tiles in one column, so value v starts at row 20*(v-1): value 3 reads rows 40
// to 59.
void putTile(gif::Picture& p, const gif::Picture& tiles, int value, int x, int y) {
  for (int dy = 0; dy < kCell; ++dy) {
    for (int dx = 0; dx < kCell; ++dx) p.at(x + dx, y + dy) = tiles.at(dx, kCell * (value - 1) + dy);
  }
}

}  // namespace

gif::Picture composeScreen(const gif::Picture& background, const gif::Picture& tiles) {
  gif::Picture p = background;
  outline(p, 2, 2, 116, 77);
  outline(p, 2, 80, 116, 157);
  outline(p, 2, 160, 116, 360);
  outline(p, 2, 363, 116, 405);
  outline(p, 119, 2, 322, 405);
  // The well is 10 cells by 20 from (121, 4), so column u sits at x = 121 + 20u; column 9 ends at
  // 320, inside the frame at 322.
  for (int v = 0; v < 20; ++v) {
    for (int u = 0; u < 10; ++u) {
      const char c = kWell[v][u];
      if (c != '.') putTile(p, tiles, c - '0', kWellX + kCell * u, kWellY + kCell * v);
    }
  }
  // The next piece: an S in the box at (18, 106).
  putTile(p, tiles, 2, 18 + 20, 106);
  putTile(p, tiles, 2, 18 + 40, 106);
  putTile(p, tiles, 2, 18, 126);
  putTile(p, tiles, 2, 18 + 20, 126);
  return p;
}

gif::Picture enlarge(const gif::Picture& picture, int factor) {
  gif::Picture out(picture.width * factor, picture.height * factor);
  // Each output pixel reads source (x/factor, y/factor): with factor 4, output columns 0 to 3 all
  // copy source column 0.
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) out.at(x, y) = picture.at(x / factor, y / factor);
  }
  return out;
}

}  // namespace pilezo2::skins
