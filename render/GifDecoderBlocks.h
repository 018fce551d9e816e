#pragma once
// The GIF block structure in front of the first image's pixel data: header, logical
// screen descriptor, global colour table, any extensions, the image descriptor and its
// local colour table. Reading stops at the LZW minimum code size, so the input is left
// at the image's first data sub-block.
#include <cstdint>

#include "render/GifDecoder.h"
#include "render/Surface.h"

namespace pilezo2 {

struct GifImageLayout {
  int left = 0;    // position on the logical screen, which is laid over the surface
  int top = 0;
  int width = 0;   // the image's own size, as its descriptor gives it
  int height = 0;
  bool interlaced = false;
  int minimumCodeSize = 0;
  // The colour table that applies to the image: its local one, else the global one. Indices
  // past the table's entries give black.
  Pixel palette[256] = {};
};

// False when the input ends, or a block that is neither an extension nor an image comes,
// before the first image's data: nothing of such a file can be shown.
bool readGifLayout(GifInput& input, GifImageLayout& layout);

}  // namespace pilezo2
