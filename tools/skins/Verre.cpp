#include <algorithm>
#include <cmath>

#include "tools/skins/Tiles.h"

namespace pilezo2::skins {
namespace {

const Colour kWhite{255, 255, 255};

void paintGlassTile(Canvas& c, int top, Colour face, int) {
  const float mid = (kTileSize - 1) / 2.0f;
  for (int y = 0; y < kTileSize; ++y) {
    for (int x = 0; x < kTileSize; ++x) {
      // Light passing through the glass gathers towards the lower middle.
      const float dx = (x - mid) / mid, dy = (y - mid * 1.3f) / mid;
      const float through = std::exp(-(dx * dx + dy * dy) * 1.1f);
      Colour p = face * (0.22f + 0.45f * through);
      // A specular streak across the upper-left corner.
      const float diag = (x + y) / float(kTileSize);
      const float corner = std::clamp((0.42f - diag) / 0.12f, 0.0f, 1.0f);
      const float streak = std::exp(-std::pow((diag - 0.62f) / 0.07f, 2.0f));
      p = mix(p, kWhite, 0.36f * corner + 0.16f * streak);
      c.at(x, top + y) = p;
    }
  }
  // The rim: bright where it catches the light, deep colour where it turns away.
  for (int i = 0; i < kTileSize; ++i) {
    const int last = kTileSize - 1;
    c.at(i, top) = mix(face, kWhite, 0.70f);
    c.at(0, top + i) = mix(face, kWhite, 0.55f);
    c.at(i, top + last) = face * 0.35f;
    c.at(last, top + i) = face * 0.45f;
    // Inner line just inside: the thickness of the glass.
    if (i >= 1 && i < last) {
      c.at(i, top + last - 1) = mix(face, kWhite, 0.25f) * 0.9f;
      c.at(last - 1, top + i) = mix(face, kWhite, 0.20f) * 0.8f;
    }
  }
  c.at(2, top + 2) = kWhite;
  c.at(3, top + 2) = mix(face, kWhite, 0.8f);
  c.at(2, top + 3) = mix(face, kWhite, 0.8f);
}

}  // namespace

gif::Picture drawVerre() { return drawTileSheet(paintGlassTile); }

}  // namespace pilezo2::skins
