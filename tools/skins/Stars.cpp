/*
 * Scatters stars over a canvas in three passes: faint sub-pixel points, soft glows, then bright
 * glows with four spikes. Each star takes its tint, level and position from the shared generator,
 * and the field's density decides by chance whether it is kept. A rejected star consumes the same
 * draws as a kept one, so the sequence stays fixed.
 */
#include "tools/skins/Stars.h"

#include <cmath>

namespace pilezo2::skins {
namespace {

constexpr int kSpikeLength = 9;

// Most stars look white; some lean blue, some yellow or orange. Weights are out of 100.
constexpr Colour kTints[] = {
    {255, 255, 255}, {200, 220, 255}, {170, 195, 255}, {255, 244, 220}, {255, 222, 170}, {255, 190, 140}};
constexpr int kWeights[] = {30, 25, 12, 18, 10, 5};

bool keep(Canvas& canvas, Random& rng, const StarField& field, float& x, float& y) {
  x = rng.range(0, float(canvas.width()));
  y = rng.range(0, float(canvas.height()));
  // Accepts with probability equal to the density, so density 0 removes every star there and 1
  // keeps all.
  return rng.uniform() < field.density(x, y);
}

// A point of light smaller than a pixel, spread over the four pixels it touches.
void drawPoint(Canvas& canvas, float x, float y, Colour c, float amount) {
  // The half-pixel shift weights pixel centres bilinearly: x = 10.7 gives ix = 10 and fx = 0.2, so
  // pixel 10 gets 80% and pixel 11 gets 20%.
  const int ix = static_cast<int>(std::floor(x - 0.5f)), iy = static_cast<int>(std::floor(y - 0.5f));
  const float fx = x - 0.5f - ix, fy = y - 0.5f - iy;
  canvas.add(ix, iy, c, amount * (1 - fx) * (1 - fy));
  canvas.add(ix + 1, iy, c, amount * fx * (1 - fy));
  canvas.add(ix, iy + 1, c, amount * (1 - fx) * fy);
  canvas.add(ix + 1, iy + 1, c, amount * fx * fy);
}

}  // namespace

// Walks the cumulative weights: pick 40 is past white's 30 and lands in the second tint, since 40
// - 30 = 10 is below 25.
Colour starColour(Random& rng) {
  int pick = rng.below(100);
  for (int i = 0; i < 6; ++i) {
    if (pick < kWeights[i]) return kTints[i];
    pick -= kWeights[i];
  }
  return kTints[0];
}

void drawStar(Canvas& canvas, float x, float y, float intensity, Colour colour, bool spikes) {
  canvas.glow(x, y, 0.6f, colour, intensity);
  canvas.glow(x, y, 2.2f, colour, intensity * 0.12f);
  if (!spikes) return;
  const int cx = static_cast<int>(x), cy = static_cast<int>(y);
  for (int d = 2; d <= kSpikeLength; ++d) {
    // Spikes fade quadratically from d = 2 outwards; at d = 9 the factor is (1 - 9/10)^2 = 0.01.
    const float fade = intensity * 0.55f * std::pow(1.0f - float(d) / (kSpikeLength + 1), 2.0f);
    canvas.add(cx + d, cy, colour, fade);
    canvas.add(cx - d, cy, colour, fade);
    canvas.add(cx, cy + d, colour, fade);
    canvas.add(cx, cy - d, colour, fade);
  }
}

void drawStarField(Canvas& canvas, Random& rng, const StarField& field) {
  float x = 0, y = 0;
  for (int i = 0; i < field.faint; ++i) {
    const Colour c = starColour(rng);
    const float level = 0.10f + 0.45f * std::pow(rng.uniform(), 2.5f);
    if (keep(canvas, rng, field, x, y)) drawPoint(canvas, x, y, c, level * field.brightness);
  }
  for (int i = 0; i < field.soft; ++i) {
    const Colour c = starColour(rng);
    const float level = 0.35f + 0.5f * rng.uniform();
    if (keep(canvas, rng, field, x, y)) drawStar(canvas, x, y, level * field.brightness, c, false);
  }
  for (int i = 0; i < field.bright; ++i) {
    const Colour c = starColour(rng);
    const float level = 0.9f + 0.5f * rng.uniform();
    if (keep(canvas, rng, field, x, y)) drawStar(canvas, x, y, level * field.brightness, c, true);
  }
}

}  // namespace pilezo2::skins
