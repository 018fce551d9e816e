/*
 * Implements Canvas drawing on a row-major vector of float colours. Each primitive ends in blend
 * (linear mix with clamped alpha) or add (additive light), and both skip pixels outside the
 * canvas, so shapes may overrun the edges. Channels stay unclamped while painting; toPicture
 * rounds and clamps them to 0..255 once, when packing the output.
 */
#include "tools/skins/Canvas.h"

#include <algorithm>
#include <cmath>

namespace pilezo2::skins {
namespace {

constexpr int kSamplesPerAxis = 4;

std::uint8_t toByte(float v) {
  // Rounds first, then clamps: 255.6 gives 255 and -3 gives 0.
  return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

bool insidePolygon(const std::vector<Point>& pts, float x, float y) {
  bool in = false;
  // Even-odd rule: a ray cast to the right toggles at each crossed edge; j trails i, so the
  // closing edge from last to first point is included.
  for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    // The first test requires the edge to straddle y, so the division below never has a zero
    // height.
    if ((pts[i].y > y) != (pts[j].y > y) &&
        x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x) {
      in = !in;
    }
  }
  return in;
}

}  // namespace

Colour operator*(Colour c, float k) { return {c.r * k, c.g * k, c.b * k}; }
Colour operator+(Colour a, Colour b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
// t = 0 gives a and t = 1 gives b; t is not clamped here.
Colour mix(Colour a, Colour b, float t) { return a * (1 - t) + b * t; }

Canvas::Canvas(int width, int height, Colour fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

void Canvas::blend(int x, int y, Colour c, float alpha) {
  if (!inside(x, y)) return;
  // The alpha clamp stops overshooting values from extrapolating past c.
  at(x, y) = mix(at(x, y), c, std::clamp(alpha, 0.0f, 1.0f));
}

void Canvas::add(int x, int y, Colour c, float amount) {
  if (!inside(x, y)) return;
  at(x, y) = at(x, y) + c * amount;
}

void Canvas::shade(const std::function<Colour(int, int, Colour)>& f) {
  for (int y = 0; y < height_; ++y) {
    // f receives the current colour, so one shade pass can build on earlier layers.
    for (int x = 0; x < width_; ++x) at(x, y) = f(x, y, at(x, y));
  }
}

void Canvas::glow(float cx, float cy, float sigma, Colour c, float intensity) {
  // Past 3.5 sigma the Gaussian is under 0.3 %; sigma 0.55 gives reach 2, a 5 × 5 block.
  const int reach = static_cast<int>(std::ceil(sigma * 3.5f));
  const float twoSigmaSq = 2 * sigma * sigma;
  for (int y = static_cast<int>(cy) - reach; y <= static_cast<int>(cy) + reach; ++y) {
    for (int x = static_cast<int>(cx) - reach; x <= static_cast<int>(cx) + reach; ++x) {
      if (!inside(x, y)) continue;
      // Distances are measured from pixel centres.
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      add(x, y, c, intensity * std::exp(-(dx * dx + dy * dy) / twoSigmaSq));
    }
  }
}

void Canvas::fillPolygon(const std::vector<Point>& points, Colour c, float alpha) {
  if (points.size() < 3) return;
  float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
  for (const Point& p : points) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  // The bounding box is clipped to the canvas before sampling.
  const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
  const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(maxX)));
  const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
  const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(maxY)));
  constexpr float kStep = 1.0f / kSamplesPerAxis;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSamplesPerAxis; ++sy) {
        for (int sx = 0; sx < kSamplesPerAxis; ++sx) {
          // 16 samples at quarter-pixel centres; 8 hits blend at half alpha.
          hits += insidePolygon(points, x + (sx + 0.5f) * kStep, y + (sy + 0.5f) * kStep);
        }
      }
      if (hits) blend(x, y, c, alpha * hits / float(kSamplesPerAxis * kSamplesPerAxis));
    }
  }
}

void Canvas::fillRect(float x0, float y0, float x1, float y1, Colour c, float alpha) {
  for (int y = static_cast<int>(std::floor(y0)); y < static_cast<int>(std::ceil(y1)); ++y) {
    // Fractional overlap of the row: y0 = 10.5 covers row 10 by half.
    const float coverY = std::min(y1, y + 1.0f) - std::max(y0, float(y));
    for (int x = static_cast<int>(std::floor(x0)); x < static_cast<int>(std::ceil(x1)); ++x) {
      const float coverX = std::min(x1, x + 1.0f) - std::max(x0, float(x));
      blend(x, y, c, alpha * coverX * coverY);
    }
  }
}

gif::Picture Canvas::toPicture() const {
  gif::Picture out(width_, height_);
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    // Each channel is rounded and clamped only here.
    out.pixels[i] = gif::packPixel({toByte(pixels_[i].r), toByte(pixels_[i].g), toByte(pixels_[i].b)});
  }
  return out;
}

}  // namespace pilezo2::skins
