#pragma once
// An off-screen picture: a fixed buffer of 0x00RRGGBB pixels, top row first, rows packed.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace pilezo2 {

using Pixel = std::uint32_t;  // 0x00RRGGBB; in memory blue, green, red, 0

class Surface {
 public:
  Surface(std::uint16_t width, std::uint16_t height)
      : width_(width), height_(height), pixels_(new Pixel[std::size_t(width) * height]()) {}
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  std::uint16_t width() const { return width_; }
  std::uint16_t height() const { return height_; }
  std::size_t pixelCount() const { return std::size_t(width_) * height_; }
  Pixel* pixels() { return pixels_.get(); }
  const Pixel* pixels() const { return pixels_.get(); }
  Pixel* row(int y) { return pixels_.get() + std::size_t(y) * width_; }
  const Pixel* row(int y) const { return pixels_.get() + std::size_t(y) * width_; }
  Pixel at(int x, int y) const { return row(y)[x]; }

 private:
  // Allocated once with the surface and never resized, so drawing never allocates.
  std::uint16_t width_;
  std::uint16_t height_;
  std::unique_ptr<Pixel[]> pixels_;
};

}  // namespace pilezo2
