#pragma once
// Pictures as the art tools handle them: true-colour pixels in the game's surface layout
// (0x00RRGGBB, top row first), and the same picture reduced to a palette for a GIF.
#include <cstdint>
#include <vector>

namespace pilezo2::gif {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, row after row

  Picture() = default;
  Picture(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0) {}
  std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<Rgb> palette;            // 1..256 entries
  std::vector<std::uint8_t> indices;   // one palette index per pixel, row after row
};

inline std::uint32_t packPixel(Rgb c) {
  return (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
}

inline Rgb unpackPixel(std::uint32_t p) {
  return Rgb{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
             static_cast<std::uint8_t>(p)};
}

}  // namespace pilezo2::gif
