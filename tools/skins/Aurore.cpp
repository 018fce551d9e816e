#include <algorithm>
#include <cmath>

#include "tools/skins/Backgrounds.h"
#include "tools/skins/Canvas.h"
#include "tools/skins/Noise.h"
#include "tools/skins/Stars.h"

namespace pilezo2::skins {
namespace {

constexpr std::uint64_t kSeed = 0x41555230u;  // "AUR0"
constexpr float kWaterline = 338;

struct Curtain {
  float base;       // mean height of the curtain's lower edge
  float sway;       // how far the edge swings up and down
  float period;     // of the swing, in pixels
  float phase;
  float height;     // how far the rays reach upwards
  float strength;
  std::uint32_t seed;
};

constexpr Curtain kCurtains[] = {
    {160, 42, 95, 0.6f, 120, 1.30f, 51},
    {222, 20, 70, 2.4f, 80, 0.75f, 52},
};

float lowerEdge(const Curtain& c, float x) {
  return c.base + c.sway * std::sin(x / c.period + c.phase) + 9 * std::sin(x / 13.0f + c.phase * 3) +
         26 * (valueNoise(x / 45, 0.5f, c.seed) - 0.5f);
}

Colour auroraLight(float x, float y) {
  Colour sum;
  for (const Curtain& c : kCurtains) {
    const float edge = lowerEdge(c, x);
    const float above = edge - y;  // > 0 above the lower edge
    if (above < -12) continue;
    // Sharp at the bottom, long fading rays above.
    const float profile = (above < 0 ? std::exp(-above * above / 18.0f) : std::exp(-above / c.height)) +
                          0.7f * std::exp(-(above - 5) * (above - 5) / 40.0f);
    const float rays = 0.35f + 0.65f * std::pow(fractalNoise(x / 5.0f, y / 160.0f, 3, c.seed + 7), 1.6f);
    const float fold = 0.15f + 0.85f * std::pow(valueNoise(x / 38.0f, 1.5f, c.seed + 9), 1.3f);
    const float level = profile * rays * fold * c.strength;
    // Green low down, turning violet and red where the rays are highest.
    const float t = std::clamp(above / (c.height * 1.2f), 0.0f, 1.0f);
    const Colour green{40, 230, 130}, violet{120, 50, 170};
    sum = sum + mix(green, violet, t) * level;
  }
  return sum;
}

void paintSky(Canvas& c) {
  c.shade([](int x, int y, Colour) {
    const float t = std::clamp(y / kWaterline, 0.0f, 1.0f);
    Colour sky = mix(Colour{2, 4, 12}, Colour{8, 26, 38}, std::pow(t, 1.6f));
    // The curtains also light the sky under them with a soft, broad glow.
    const float under = std::exp(-std::pow((y - 250.0f) / 90.0f, 2.0f));
    return sky + auroraLight(float(x), float(y)) * 0.62f + Colour{6, 30, 22} * under;
  });
}

// Ridged noise: each octave folded into sharp crests, so the skyline has peaks and cols.
float ridge(float x, float base, float amplitude, std::uint32_t seed) {
  float sum = 0, weight = 1, scale = 1 / 85.0f, total = 0;
  for (int octave = 0; octave < 5; ++octave) {
    const float n = 1.0f - std::fabs(2 * valueNoise(x * scale, 0.37f * octave, seed + octave) - 1);
    sum += weight * n * n;
    total += weight;
    weight *= 0.45f;
    scale *= 2.1f;
  }
  return base - amplitude * sum / total;
}

void paintMountains(Canvas& c) {
  struct Layer {
    float base, amplitude;
    std::uint32_t seed;
    Colour shadow, lit, snow;
  };
  const Layer layers[] = {
      {318, 150, 61, {12, 20, 34}, {22, 36, 52}, {110, 150, 160}},
      {334, 80, 62, {6, 10, 18}, {12, 19, 30}, {56, 80, 88}},
      {346, 26, 63, {2, 4, 8}, {3, 6, 10}, {3, 6, 10}},
  };
  for (const Layer& layer : layers) {
    for (int x = 0; x < c.width(); ++x) {
      const auto height = [&](float at) { return ridge(at, layer.base, layer.amplitude, layer.seed); };
      const float top = height(float(x));
      // Slopes rising to the left face the aurora light; averaged over a few columns.
      const float slope = (height(x + 6.0f) - height(x - 6.0f)) / 12.0f;
      const float facing = std::clamp(0.5f + slope * 1.2f, 0.0f, 1.0f);
      const float capDepth = 5.0f + 14.0f * fractalNoise(x / 11.0f, 0.8f, 2, layer.seed + 5);
      // Only the higher summits carry snow.
      const float high = std::clamp((layer.base - layer.amplitude * 0.35f - top) / 20.0f, 0.0f, 1.0f);
      for (int y = std::max(0, int(std::floor(top))); y < int(kWaterline); ++y) {
        const float cover = std::clamp(y + 1.0f - top, 0.0f, 1.0f);
        const float depth = y - top;
        const float snow = high * std::clamp(1.0f - depth / capDepth, 0.0f, 1.0f);
        const float grain = 0.75f + 0.5f * fractalNoise(x / 5.0f, y / 4.0f, 3, layer.seed + 8);
        Colour rock = mix(layer.shadow, layer.lit, facing) * grain * (1.0f - std::min(0.4f, depth / 250.0f));
        rock = mix(rock, layer.snow * (0.45f + 0.55f * facing), snow);
        c.blend(x, y, rock, cover);
      }
    }
  }
}

void paintLake(Canvas& c) {
  const Canvas above = c;
  for (int y = int(kWaterline); y < c.height(); ++y) {
    const float depth = y - kWaterline;
    for (int x = 0; x < c.width(); ++x) {
      // Ripples shift the mirror image sideways, more so nearer the viewer.
      const float ripple = (valueNoise(x / 30.0f, y / 1.6f, 71) - 0.5f) * (1.0f + depth * 0.09f);
      const int sx = std::clamp(int(std::lround(x + ripple * 4)), 0, c.width() - 1);
      const int sy = std::clamp(int(2 * kWaterline - y - 1), 0, c.height() - 1);
      const float fade = 0.55f * std::exp(-depth / 140.0f);
      // The aurora itself shows in the water beyond the mirrored peaks, broken into streaks.
      const float shimmer = std::pow(valueNoise(x / 25.0f, y / 1.3f, 72), 3.0f);
      const Colour sky = auroraLight(float(sx), 2 * kWaterline - y - 150) * (0.35f * shimmer * std::exp(-depth / 50.0f));
      c.at(x, y) = above.at(sx, sy) * fade + sky + Colour{2, 5, 10};
    }
  }
}

}  // namespace

gif::Picture drawAurore() {
  Canvas c(kBackgroundWidth, kBackgroundHeight);
  Random rng(kSeed);
  paintSky(c);
  StarField stars{.faint = 700, .soft = 45, .bright = 3, .brightness = 0.85f};
  stars.density = [](float x, float y) {
    const float horizon = std::clamp((kWaterline - 40 - y) / 120.0f, 0.0f, 1.0f);
    const float aurora = auroraLight(x, y).g / 160.0f;
    return horizon * std::clamp(1.0f - aurora, 0.15f, 1.0f);
  };
  drawStarField(c, rng, stars);
  paintMountains(c);
  paintLake(c);
  return c.toPicture();
}

}  // namespace pilezo2::skins
