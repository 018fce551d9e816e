#pragma once
// Stars for the night skies: many faint points, fewer soft ones, a handful of bright ones
// with diffraction spikes, in the colours of real stars (blue-white to orange).
#include <functional>

#include "tools/skins/Canvas.h"
#include "tools/skins/Noise.h"

namespace pilezo2::skins {

struct StarField {
  int faint = 900;     // single pixels
  int soft = 90;       // small glows
  int bright = 6;      // glows with spikes
  float brightness = 1.0f;
  // 0..1 weight of a position; stars are kept with that probability (bands, horizons).
  std::function<float(float x, float y)> density = [](float, float) { return 1.0f; };
};

Colour starColour(Random& rng);
void drawStar(Canvas& canvas, float x, float y, float intensity, Colour colour, bool spikes);
void drawStarField(Canvas& canvas, Random& rng, const StarField& field);

}  // namespace pilezo2::skins
