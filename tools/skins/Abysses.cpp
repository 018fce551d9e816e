/*
 * Paints the deep-sea background from back to front on a float Canvas. It lays down a depth
 * gradient, adds light shafts and caustics, scatters marine snow, draws a rising chain of bubbles
 * and four jellyfish, then kelp and a rock floor over all of it. One Random is passed through
 * snow, bubbles and seabed in turn, so the order of its draws decides where the later layers fall.
 * The noise calls take fixed seed arguments per layer.
 */
#include <algorithm>
#include <cmath>

#include "tools/skins/Backgrounds.h"
#include "tools/skins/Canvas.h"
#include "tools/skins/Noise.h"

namespace pilezo2::skins {
namespace {

constexpr std::uint64_t kSeed = 0x41425953u;  // "ABYS"

void paintWater(Canvas& c) {
  c.shade([](int x, int y, Colour) {
    // t runs from 0 at the top to 1 at the bottom; the two gradients meet at t = 0.45, which gives
    // exactly the middle colour.
    const float t = y / float(kBackgroundHeight);
    const Colour top{12, 62, 84}, middle{4, 26, 46}, deep{1, 5, 13};
    // The lower segment rescales the remaining 0.55 so that t = 1 reaches the deep colour.
    Colour water = t < 0.45f ? mix(top, middle, t / 0.45f) : mix(middle, deep, (t - 0.45f) / 0.55f);
    // Slow swirls of denser water.
    return water * (0.85f + 0.3f * fractalNoise(x / 110.0f, y / 70.0f, 3, 81));
  });
}

// Sunlight from far above, falling in slanted shafts that fade with depth.
void paintLightShafts(Canvas& c) {
  c.shade([](int x, int y, Colour under) {
    // Shearing the coordinate by depth makes each band lean sideways as it goes down.
    const float slant = x + y * 0.32f;
    // Noise sampled along the slanted coordinate with a fixed second coordinate, so each shaft is
    // a straight band.
    const float shafts = std::pow(fractalNoise(slant / 26.0f, 0.5f, 3, 82), 3.0f);
    // At y = 150 the shafts are down to e^-1 ≈ 37 %.
    const float fade = std::exp(-y / 150.0f);
    // Caustics ripple just under the surface.
    const float caustic = std::pow(std::fabs(2 * fractalNoise(x / 14.0f, y / 9.0f, 2, 83) - 1), 6.0f);
    // Caustics fade far faster than the shafts: e^-1 already at y = 25.
    return under + Colour{60, 150, 160} * (0.55f * shafts * fade) + Colour{90, 170, 170} * (caustic * std::exp(-y / 25.0f));
  });
}

void paintMarineSnow(Canvas& c, Random& rng) {
  for (int i = 0; i < 650; ++i) {
    const float x = rng.range(0, float(c.width())), y = rng.range(0, float(c.height()));
    // The level starts at 0.06 and rises with the squared draw, so faint specks are far more
    // common than bright ones.
    const float level = 0.06f + 0.22f * std::pow(rng.uniform(), 2.0f);
    // Specks dim with depth, down to 40 % of their level at the bottom edge.
    c.glow(x, y, 0.55f, Colour{170, 220, 220}, level * (1.0f - 0.6f * y / c.height()));
  }
}

void paintBubbles(Canvas& c, Random& rng) {
  // The chain starts near the lower right and climbs with each bubble.
  float x = 300, y = 380;
  for (int i = 0; i < 11; ++i) {
    const float r = rng.range(1.0f, 2.6f);
    // Each bubble is drawn as 48 single-pixel points on a ring of radius r, an outline rather than
    // a disc.
    for (int a = 0; a < 48; ++a) {
      const float angle = a * 6.2831853f / 48;
      // Brighter on the upper left where the light catches the skin.
      const float catchLight = 0.25f + 0.35f * std::max(0.0f, -std::cos(angle + 0.8f));
      c.add(int(std::lround(x + r * std::cos(angle))), int(std::lround(y + r * std::sin(angle))), Colour{150, 210, 220},
            catchLight * 0.5f);
    }
    // A sideways wobble that depends on height, plus random jitter.
    x += rng.range(-4, 4) + 3.0f * std::sin(y / 15);
    y -= rng.range(10, 24);
  }
}

// Bell centre and size in pixels, light colour, and tilt as sideways drift per tentacle pixel.
struct Jellyfish {
  float x, y, size;
  Colour glow;
  float tilt;
};

void paintJellyfish(Canvas& c, const Jellyfish& j) {
  // Tentacles first, so the bell lies over them.
  for (int t = 0; t < 6; ++t) {
    // Six tentacles spread from -0.7 to +0.7 × size around the centre.
    const float startX = j.x + (t - 2.5f) * j.size * 0.28f;
    // A size-16 jellyfish gets tentacles 41 pixels long.
    for (int s = 0; s < int(j.size * 2.6f); ++s) {
      const float px = startX + std::sin(s / (4.0f + t) + t) * j.size * 0.12f + s * j.tilt;
      const float py = j.y + j.size * 0.15f + s;
      // Brightness decays as e^(-s / 1.5 size) down each tentacle.
      c.add(int(px), int(py), j.glow, 0.45f * std::exp(-s / (j.size * 1.5f)));
    }
  }
  // A soft halo behind the bell.
  c.glow(j.x, j.y, j.size * 0.9f, j.glow, 0.18f);
  const float rx = j.size * 0.75f, ry = j.size * 0.55f;
  // Rows run from the top of the ellipse to a quarter of ry below the centre, matching the dy cut,
  // so the bell is a dome.
  for (int y = int(j.y - ry) - 1; y <= int(j.y + ry * 0.25f); ++y) {
    for (int x = int(j.x - rx) - 1; x <= int(j.x + rx) + 1; ++x) {
      const float dx = (x + 0.5f - j.x) / rx, dy = (y + 0.5f - j.y) / ry;
      const float d = dx * dx + dy * dy;
      if (d > 1.0f || dy > 0.25f) continue;
      // Translucent bell: a bright rim, a softer inside, and radial ribs.
      const float rim = std::pow(d, 3.0f);
      // cos(10θ) gives ten ribs around the bell.
      const float ribs = 0.7f + 0.3f * std::cos(std::atan2(dy, dx) * 10);
      c.add(x, y, j.glow, (0.25f + 0.65f * rim) * ribs);
    }
  }
}

void paintSeabed(Canvas& c, Random& rng) {
  // Kelp swaying up from the floor.
  for (int k = 0; k < 9; ++k) {
    const float rootX = rng.range(0, float(c.width()));
    const float length = rng.range(50, 150);
    const float phase = rng.range(0, 6.28f);
    // Half-pixel steps leave no gaps in the strand as it sways.
    for (float s = 0; s < length; s += 0.5f) {
      const float px = rootX + 9 * std::sin(s / 22 + phase) * (s / length);
      const float py = c.height() - s;
      // Tapers from 3.4 px at the root to 0.8 px at the tip.
      const float width = 2.6f * (1.0f - s / length) + 0.8f;
      c.fillRect(px - width / 2, py, px + width / 2, py + 0.5f, Colour{8, 36, 30}, 0.9f);
    }
  }
  // Rocks: a ragged floor line.
  for (int x = 0; x < c.width(); ++x) {
    // The floor line sits 16 px above the bottom, raised by squared noise scaled by 26 × 2.2 =
    // 57.2.
    const float top = c.height() - 16 - 26 * std::pow(fractalNoise(x / 40.0f, 0.3f, 4, 84), 2.0f) * 2.2f;
    for (int y = std::max(0, int(top)); y < c.height(); ++y) {
      // The topmost pixel gets fractional coverage, which smooths the ragged edge.
      const float cover = std::clamp(y + 1.0f - top, 0.0f, 1.0f);
      // The upper 10 px of rock catch light, fading to the base colour below.
      const float lit = std::clamp(1.0f - (y - top) / 10.0f, 0.0f, 1.0f);
      c.blend(x, y, Colour{2, 8, 12} + Colour{10, 30, 34} * (lit * 0.5f), cover);
    }
  }
}

}  // namespace

// Layer order matters: the seabed comes last so it covers the jellyfish and snow behind it.
gif::Picture drawAbysses() {
  Canvas c(kBackgroundWidth, kBackgroundHeight);
  Random rng(kSeed);
  paintWater(c);
  paintLightShafts(c);
  paintMarineSnow(c, rng);
  paintBubbles(c, rng);
  // Fields: x, y, size, glow colour, tilt.
  paintJellyfish(c, {262, 118, 16, {190, 90, 200}, 0.05f});
  paintJellyfish(c, {170, 228, 11, {70, 200, 230}, -0.08f});
  paintJellyfish(c, {58, 262, 9, {110, 120, 230}, 0.03f});
  paintJellyfish(c, {290, 300, 7, {200, 110, 170}, -0.02f});
  paintSeabed(c, rng);
  return c.toPicture();
}

}  // namespace pilezo2::skins
