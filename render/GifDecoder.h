#pragma once
// The skins' GIF reader. It walks the file's blocks to the first image, whatever
// extensions come before it, and decodes that image onto a surface of the caller's size:
// placed at its position on the logical screen, rows in order or interlaced, in its local
// colour table or the global one, cut at the surface's edges; the rest stays black.
// Nothing in the file is trusted: any bytes give some pixels (or none), never an access
// outside the buffers or an endless loop.
#include <cstddef>
#include <cstdint>
#include <string>

#include "render/Surface.h"

namespace pilezo2 {

// Where the decoder's bytes come from: a file, or memory for tests and fuzzing.
class GifInput {
 public:
  virtual ~GifInput() = default;
  // Reads up to n bytes; returns how many were read (fewer only at the end).
  virtual std::size_t read(std::uint8_t* destination, std::size_t n) = 0;
  // Moves forward n bytes; false when the end comes first.
  virtual bool skip(std::size_t n) = 0;
};

class MemoryGifInput final : public GifInput {
 public:
  MemoryGifInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::size_t read(std::uint8_t* destination, std::size_t n) override;
  bool skip(std::size_t n) override;

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

// 1 when the file was opened (whatever it holds), 0 when it cannot be; the surface is
// cleared to black first in both cases. `path` is a path on disk (UTF-8).
int loadGif(const std::string& path, Surface& surface);
// The decode itself, from any input; the surface is cleared first.
void decodeGif(GifInput& input, Surface& surface);

}  // namespace pilezo2
