#include <algorithm>
#include <cmath>

#include "tools/skins/Backgrounds.h"
#include "tools/skins/Canvas.h"
#include "tools/skins/Noise.h"
#include "tools/skins/Stars.h"

namespace pilezo2::skins {
namespace {

constexpr std::uint64_t kSeed = 0x4E554954u;  // "NUIT"
constexpr float kHorizon = 330;
constexpr float kPanelsRight = 118;
constexpr float kMoonX = 252, kMoonY = 74, kMoonRadius = 17;

void paintSky(Canvas& c) {
  c.shade([](int x, int y, Colour) {
    const float t = std::clamp(y / kHorizon, 0.0f, 1.0f);
    // Night blue overhead, violet lower down, the city's orange glow at the horizon.
    const Colour high{4, 6, 22}, low{40, 22, 58}, glow{120, 62, 52};
    Colour sky = t < 0.7f ? mix(high, low, std::pow(t / 0.7f, 1.5f)) : mix(low, glow, std::pow((t - 0.7f) / 0.3f, 1.4f));
    // Thin clouds catch the glow from below.
    const float cloud = std::clamp((fractalNoise(x / 120.0f, y / 26.0f, 4, 91) - 0.55f) * 2.5f, 0.0f, 1.0f);
    return sky + Colour{40, 26, 46} * (cloud * t);
  });
}

void paintMoon(Canvas& c) {
  c.glow(kMoonX, kMoonY, 26, Colour{120, 120, 150}, 0.25f);
  c.shade([](int x, int y, Colour under) {
    const float dx = (x + 0.5f - kMoonX) / kMoonRadius, dy = (y + 0.5f - kMoonY) / kMoonRadius;
    const float r = std::sqrt(dx * dx + dy * dy);
    if (r >= 1.0f) return under;
    const float seas = fractalNoise(dx * 2.2f + 5, dy * 2.2f, 4, 92);
    const Colour face = mix(Colour{236, 232, 214}, Colour{170, 168, 160}, std::clamp((seas - 0.45f) * 3.0f, 0.0f, 1.0f));
    const float limb = 0.82f + 0.18f * std::sqrt(1 - r * r);
    return mix(under, face * limb, std::clamp((1.0f - r) * kMoonRadius, 0.0f, 1.0f));
  });
}

struct Row {
  float baseline;
  float minHeight, maxHeight;
  float minWidth, maxWidth;
  Colour wall;
  float windowLevel;  // how bright the lit windows are
  float litShare;     // share of windows lit
};

void paintWindows(Canvas& c, Random& rng, float x0, float x1, float top, float bottom, const Row& row) {
  const int columns = std::max(1, int((x1 - x0 - 2) / 4));
  const float pitch = (x1 - x0) / columns;
  for (float wy = top + 4; wy + 2 < bottom; wy += 5) {
    for (int i = 0; i < columns; ++i) {
      if (rng.uniform() > row.litShare) continue;
      const float wx = x0 + i * pitch + (pitch - 2) / 2;
      // Warm lamps mostly, some cold screens.
      const Colour lamp = rng.uniform() < 0.8f ? Colour{255, 196, 110} : Colour{170, 210, 255};
      // The side panels' texts lie over the left of the city: its windows glow more softly.
      const float quiet = wx < kPanelsRight ? 0.4f : 1.0f;
      c.fillRect(wx, wy, wx + 2, wy + 2, lamp, quiet * row.windowLevel * rng.range(0.5f, 1.0f));
    }
  }
}

void paintSkyline(Canvas& c, Random& rng, const Row& row) {
  float x = -rng.range(0, row.maxWidth);
  while (x < c.width()) {
    const float w = rng.range(row.minWidth, row.maxWidth);
    const float h = rng.range(row.minHeight, row.maxHeight);
    const float top = row.baseline - h;
    c.fillRect(x, top, x + w, float(c.height()), row.wall);
    // A few towers wear a stepped crown or a mast with a red warning light.
    const float roll = rng.uniform();
    if (roll < 0.25f) {
      c.fillRect(x + w * 0.25f, top - 6, x + w * 0.75f, top, row.wall);
    } else if (roll < 0.4f && h > row.maxHeight * 0.6f) {
      const float mast = x + w / 2;
      c.fillRect(mast - 0.5f, top - 14, mast + 0.5f, top, row.wall);
      c.glow(mast, top - 14, 1.2f, Colour{255, 50, 40}, 0.9f);
    }
    paintWindows(c, rng, x + 1, x + w - 1, top, float(c.height()), row);
    x += w + rng.range(0, 3);
  }
}

// A haze of the street lights rising between the rows of buildings.
void paintHaze(Canvas& c, float y0, float strength) {
  c.shade([=](int, int y, Colour under) {
    const float d = (y - y0) / 40.0f;
    return under + Colour{70, 38, 30} * (strength * std::exp(-d * d));
  });
}

}  // namespace

gif::Picture drawNuit() {
  Canvas c(kBackgroundWidth, kBackgroundHeight);
  Random rng(kSeed);
  paintSky(c);
  StarField stars{.faint = 450, .soft = 25, .bright = 2, .brightness = 0.75f};
  stars.density = [](float, float y) { return std::clamp((kHorizon - 80 - y) / 160.0f, 0.0f, 1.0f); };
  drawStarField(c, rng, stars);
  paintMoon(c);
  paintSkyline(c, rng, {kHorizon, 30, 120, 12, 26, {22, 16, 38}, 0.30f, 0.18f});
  paintHaze(c, kHorizon + 10, 0.5f);
  paintSkyline(c, rng, {kHorizon + 40, 40, 190, 16, 34, {10, 9, 20}, 0.75f, 0.22f});
  paintHaze(c, kHorizon + 60, 0.35f);
  paintSkyline(c, rng, {kHorizon + 78, 20, 90, 22, 40, {3, 3, 8}, 0.9f, 0.12f});
  return c.toPicture();
}

}  // namespace pilezo2::skins
