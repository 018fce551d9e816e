// Any bytes given to the GIF reader must decode without a fault, into a surface smaller
// than most images (so images are cut and the early stop is reached) and into the tile
// sheet (taller than most, so the rest stays black). Seeds: fuzz_gif_seeds writes files
// with every kind of block before the image, local tables, interlacing and placement.
#include <cstddef>
#include <cstdint>

#include "render/GifDecoder.h"

namespace {
pilezo2::Surface small(37, 11);  // kept between inputs: the fuzzer runs millions
pilezo2::Surface sheet(20, 160);
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pilezo2::MemoryGifInput first(data, size);
  pilezo2::decodeGif(first, small);
  pilezo2::MemoryGifInput second(data, size);
  pilezo2::decodeGif(second, sheet);
  return 0;
}
