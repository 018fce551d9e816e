#pragma once
// The window icon: a few falling blocks on a night-blue rounded square.
#include <cstdint>
#include <vector>

#include "tools/gif/Picture.h"

namespace pilezo2::skins {

struct Icon {
  gif::Picture picture;
  std::vector<std::uint8_t> alpha;  // 255 inside the rounded square, 0 outside
};

// size: any multiple of 16 (we ship 16 to 256).
Icon drawIcon(int size);

}  // namespace pilezo2::skins
