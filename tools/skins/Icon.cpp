#include "tools/skins/Icon.h"

#include <algorithm>
#include <cmath>

#include "tools/skins/Canvas.h"
#include "tools/skins/Noise.h"
#include "tools/skins/Tiles.h"

namespace pilezo2::skins {
namespace {

constexpr int kGridColumns = 5;
constexpr std::uint64_t kSeed = 0x49434F4Eu;  // "ICON"

// Coverage of a rounded square of the icon's size, with corner radius r, at a pixel.
float roundedCover(int x, int y, int size, float r) {
  const float cx = std::clamp(x + 0.5f, r, size - r), cy = std::clamp(y + 0.5f, r, size - r);
  const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
  return std::clamp(r - d + 0.5f, 0.0f, 1.0f);
}

struct Cell {
  int column, row, value;
};

// The settled stack at the bottom and the T piece on its way down (rows from the top, 0..4).
constexpr Cell kStack[] = {{0, 4, 1}, {1, 4, 1}, {2, 4, 5}, {4, 4, 2}, {0, 3, 1}, {1, 3, 1},
                           {3, 4, 2}, {3, 3, 2}, {4, 3, 7}, {4, 2, 7}};
constexpr Cell kFalling[] = {{1, 1, 3}, {2, 1, 3}, {3, 1, 3}, {2, 2, 3}};

}  // namespace

Icon drawIcon(int size) {
  const int cell = size * 12 / 64;
  const int margin = (size - cell * kGridColumns) / 2;
  const int drop = size / 32;  // the falling piece sits between rows
  Canvas c(size, size);
  c.shade([size](int, int y, Colour) { return mix(Colour{22, 28, 70}, Colour{6, 8, 22}, y / float(size)); });
  Random rng(kSeed);
  for (int i = 0; i < size / 4; ++i) {
    c.add(rng.below(size), rng.below(size / 2), Colour{200, 210, 255}, rng.range(0.15f, 0.5f));
  }
  // Motion streaks above the falling piece.
  for (const Cell& b : kFalling) {
    const int x0 = margin + b.column * cell;
    const int y0 = margin + b.row * cell - drop;
    for (int y = std::max(0, y0 - cell); y < y0; ++y) {
      const float fade = 0.55f * (y - (y0 - cell)) / float(cell);
      for (int x = x0 + 1; x < x0 + cell - 1; ++x) c.blend(x, y, kFaceColours[b.value - 1] * 0.7f, fade);
    }
  }
  for (const Cell& b : kStack) {
    paintGradientBlock(c, margin + b.column * cell, margin + b.row * cell, cell, kFaceColours[b.value - 1]);
  }
  for (const Cell& b : kFalling) {
    paintGradientBlock(c, margin + b.column * cell, margin + b.row * cell - drop, cell, kFaceColours[b.value - 1]);
  }
  Icon icon{c.toPicture(), std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size)};
  const float radius = size * 0.17f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      icon.alpha[static_cast<std::size_t>(y) * size + x] =
          static_cast<std::uint8_t>(std::lround(255 * roundedCover(x, y, size, radius)));
    }
  }
  return icon;
}

}  // namespace pilezo2::skins
