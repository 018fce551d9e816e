#pragma once
// A floating-point painting surface for the procedural skins: layers are added, blended and
// lit in full precision and only rounded once, when the picture is handed to the GIF writer.
#include <functional>
#include <vector>

#include "tools/gif/Picture.h"

namespace pilezo2::skins {

struct Colour {
  float r = 0, g = 0, b = 0;  // 0..255, may exceed 255 while painting (clamped on output)
};

Colour operator*(Colour c, float k);
Colour operator+(Colour a, Colour b);
Colour mix(Colour a, Colour b, float t);

struct Point {
  float x = 0, y = 0;
};

class Canvas {
 public:
  Canvas(int width, int height, Colour fill = {});
  int width() const { return width_; }
  int height() const { return height_; }
  Colour& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  const Colour& at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Blends towards c by alpha (0..1); pixels outside are ignored.
  void blend(int x, int y, Colour c, float alpha);
  // Adds light: c scaled by amount.
  void add(int x, int y, Colour c, float amount);

  // Every pixel through a function of its position and colour.
  void shade(const std::function<Colour(int x, int y, Colour)>& f);
  // Additive round glow with a Gaussian fall-off; sigma in pixels.
  void glow(float cx, float cy, float sigma, Colour c, float intensity);
  // Anti-aliased filled polygon (4x4 samples per pixel), blended with alpha.
  void fillPolygon(const std::vector<Point>& points, Colour c, float alpha = 1.0f);
  // Anti-aliased filled rectangle with fractional edges.
  void fillRect(float x0, float y0, float x1, float y1, Colour c, float alpha = 1.0f);

  gif::Picture toPicture() const;

 private:
  int width_;
  int height_;
  std::vector<Colour> pixels_;
};

}  // namespace pilezo2::skins
