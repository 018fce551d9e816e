#pragma once
// A plain PNG writer (8-bit RGB, uncompressed deflate blocks) for previews of the skins
// and for the window icon: no library needed, and every image viewer reads it.
#include <cstdint>
#include <vector>

#include "tools/gif/Picture.h"

namespace pilezo2::gif {

// With an alpha plane (one byte per pixel, 255 opaque) the PNG is RGBA, else RGB.
std::vector<std::uint8_t> encodePng(const Picture& picture, const std::vector<std::uint8_t>& alpha = {});

}  // namespace pilezo2::gif
