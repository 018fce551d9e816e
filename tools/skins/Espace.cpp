#include <algorithm>
#include <cmath>

#include "tools/skins/Backgrounds.h"
#include "tools/skins/Canvas.h"
#include "tools/skins/Noise.h"
#include "tools/skins/Stars.h"

namespace pilezo2::skins {
namespace {

constexpr std::uint64_t kSeed = 0x45535041u;  // "ESPA"
constexpr float kPlanetX = 230, kPlanetY = 545, kPlanetRadius = 200;

// Distance of (x, y) from the nebula's axis, a slanted line from the top right to the lower left.
float bandDistance(float x, float y) {
  const float ax = 325, ay = 40, bx = 0, by = 300;
  const float dx = bx - ax, dy = by - ay;
  const float len = std::sqrt(dx * dx + dy * dy);
  return std::fabs((x - ax) * dy - (y - ay) * dx) / len;
}

float bandWeight(float x, float y) {
  const float d = bandDistance(x, y) + 40 * (valueNoise(x / 90, y / 90, 7) - 0.5f);
  return std::exp(-d * d / (2 * 70.0f * 70.0f));
}

void paintSky(Canvas& c) {
  c.shade([](int x, int y, Colour) {
    const float t = y / float(kBackgroundHeight);
    Colour base = mix(Colour{3, 4, 12}, Colour{8, 5, 18}, t);
    const float haze = fractalNoise(x / 160.0f, y / 160.0f, 3, 11);
    return base + Colour{4, 3, 10} * haze;
  });
}

void paintNebula(Canvas& c) {
  c.shade([](int x, int y, Colour under) {
    const float fx = x / 95.0f, fy = y / 95.0f;
    // Warped noise gives the wispy, folded shapes of gas clouds.
    const float wx = fractalNoise(fx + 3.1f, fy, 3, 21), wy = fractalNoise(fx, fy + 7.7f, 3, 22);
    const float d = fractalNoise(fx + 1.6f * wx, fy + 1.6f * wy, 5, 23);
    const float band = bandWeight(float(x), float(y));
    const float gas = std::pow(std::clamp((d - 0.33f) / 0.5f, 0.0f, 1.0f), 1.4f) * band;
    const float hue = fractalNoise(fx * 0.7f + 9, fy * 0.7f, 3, 24);
    const Colour magenta{120, 34, 112}, blue{34, 62, 140}, rose{170, 70, 96};
    Colour tint = mix(blue, magenta, std::clamp((hue - 0.3f) * 2.2f, 0.0f, 1.0f));
    tint = mix(tint, rose, std::clamp((d - 0.62f) * 4.0f, 0.0f, 1.0f));
    // Dark dust lanes eat into the glow.
    const float dust = std::clamp((fractalNoise(fx * 1.8f + 4, fy * 1.8f, 4, 25) - 0.52f) * 3.5f, 0.0f, 0.85f);
    return (under + tint * (0.95f * gas)) * (1 - dust * band);
  });
}

void paintPlanet(Canvas& c) {
  const float lx = -0.30f, ly = -0.55f, lz = -0.78f;  // the sun behind it, high left: a crescent
  c.shade([&](int x, int y, Colour under) {
    const float nx = (x + 0.5f - kPlanetX) / kPlanetRadius, ny = (y + 0.5f - kPlanetY) / kPlanetRadius;
    const float r2 = nx * nx + ny * ny;
    const float r = std::sqrt(r2);
    // Thin atmosphere: a blue halo just outside the limb, on the lit side.
    if (r >= 1.0f) {
      const float halo = std::exp(-(r - 1.0f) * kPlanetRadius / 5.0f);
      const float lit = std::clamp(-(nx * lx + ny * ly) / r * 1.2f, 0.0f, 1.0f);
      return under + Colour{70, 130, 230} * (halo * lit * 1.1f);
    }
    const float nz = std::sqrt(1 - r2);
    const float light = std::max(0.0f, nx * lx + ny * ly + nz * lz);
    // Bands follow latitude, slightly tilted, and wobble with noise.
    const float lat = ny * 0.96f + nx * 0.28f;
    const float swirl = fractalNoise(nx * 5.0f, lat * 14.0f, 3, 31);
    const float bands = 0.5f + 0.5f * std::sin(lat * 46.0f + 5.0f * swirl) * (0.6f + 0.4f * fractalNoise(lat * 8, 0.5f, 2, 32));
    const Colour pale{214, 184, 140}, deep{120, 66, 40}, teal{170, 110, 70};
    Colour surface = mix(deep, pale, bands);
    surface = mix(surface, teal, std::clamp((valueNoise(lat * 20, 0.5f, 33) - 0.6f) * 2.5f, 0.0f, 0.6f));
    const float lit = std::pow(light, 0.8f);
    // The rim scatters light: brighter and bluer towards the lit edge.
    const float rim = std::pow(1 - nz, 2.0f) * std::clamp(light * 4, 0.0f, 1.0f);
    Colour out = surface * (1.1f * lit) + Colour{90, 150, 255} * (0.35f * rim);
    // The night side is not quite black: faint starlight and its own glow.
    out = out + Colour{6, 5, 9} * (0.5f + 0.5f * bands);
    // Edge pixels are partly sky.
    const float edge = std::clamp((1.0f - r) * kPlanetRadius, 0.0f, 1.0f);
    return mix(under, out, edge);
  });
}

void paintMoon(Canvas& c) {
  const float mx = 286, my = 86, radius = 8;
  c.shade([&](int x, int y, Colour under) {
    const float nx = (x + 0.5f - mx) / radius, ny = (y + 0.5f - my) / radius;
    const float r2 = nx * nx + ny * ny;
    if (r2 >= 1.0f) return under;
    const float nz = std::sqrt(1 - r2);
    const float light = std::max(0.0f, -0.80f * nx - 0.50f * ny + 0.33f * nz);
    const float craters = 0.75f + 0.25f * fractalNoise(nx * 4 + 2, ny * 4, 3, 41);
    const float edge = std::clamp((1.0f - std::sqrt(r2)) * radius, 0.0f, 1.0f);
    return mix(under, Colour{196, 180, 165} * (light * craters * 0.8f) + Colour{2, 2, 4}, edge);
  });
}

// A far spiral galaxy seen at a slant: a warm core and two bluish arms, a dozen pixels
// across, for the eye that wanders while the well is low.
void paintGalaxy(Canvas& c) {
  const float gx = 158, gy = 64, angle = -0.5f, squash = 0.42f, scale = 6.5f;
  const float ca = std::cos(angle), sa = std::sin(angle);
  for (int y = int(gy) - 14; y <= int(gy) + 14; ++y) {
    for (int x = int(gx) - 14; x <= int(gx) + 14; ++x) {
      const float dx = x + 0.5f - gx, dy = y + 0.5f - gy;
      // Into the galaxy's own plane: unrotate, then unsquash.
      const float u = (dx * ca + dy * sa) / scale, v = (-dx * sa + dy * ca) / (scale * squash);
      const float r = std::sqrt(u * u + v * v) + 1e-3f;
      const float theta = std::atan2(v, u);
      const float arms = std::pow(0.5f + 0.5f * std::cos(2 * theta - 4.0f * std::log(r)), 3.0f);
      const float disc = std::exp(-r / 0.9f);
      const float core = std::exp(-r * r / 0.08f);
      c.add(x, y, Colour{150, 170, 255}, 0.55f * disc * arms);
      c.add(x, y, Colour{255, 225, 190}, 0.85f * core + 0.18f * disc);
    }
  }
}

}  // namespace

gif::Picture drawEspace() {
  Canvas c(kBackgroundWidth, kBackgroundHeight);
  Random rng(kSeed);
  paintSky(c);
  paintNebula(c);
  StarField milkyWay{.faint = 1400, .soft = 40, .bright = 0, .brightness = 0.7f,
                     .density = [](float x, float y) { return bandWeight(x, y); }};
  drawStarField(c, rng, milkyWay);
  StarField everywhere{.faint = 700, .soft = 70, .bright = 7, .brightness = 1.0f};
  everywhere.density = [](float x, float y) {
    const float nx = (x - kPlanetX) / kPlanetRadius, ny = (y - kPlanetY) / kPlanetRadius;
    return nx * nx + ny * ny < 1.03f ? 0.0f : 1.0f;
  };
  drawStarField(c, rng, everywhere);
  // The sun just hidden behind the planet's upper-left limb: a warm bloom over the crescent.
  c.glow(134, 369, 30, Colour{255, 190, 140}, 0.16f);
  c.glow(134, 369, 8, Colour{255, 220, 190}, 0.25f);
  paintPlanet(c);
  paintMoon(c);
  paintGalaxy(c);
  return c.toPicture();
}

}  // namespace pilezo2::skins
