#pragma once
// Writes the GIF layout of the shipped skins: header, logical screen descriptor with a
// global colour table, one graphic control extension, one image descriptor (no local
// colour table, not interlaced), the LZW data, trailer. The game reads other layouts too;
// this one stays fixed so that regenerated skins come out byte for byte as shipped.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/gif/Picture.h"

namespace pilezo2::gif {

// Byte offsets of that layout, for a global table of `entries` colours.
inline constexpr int kPackedFieldsOffset = 10;
inline constexpr int kColourTableOffset = 13;
inline constexpr int kGraphicControlSize = 8;
inline constexpr int kImageDescriptorSize = 10;

// Smallest power of two, at least 2, that holds `colours` entries.
int colourTableEntries(int colours);

std::vector<std::uint8_t> encodeGif(const IndexedPicture& picture);

// Writes the bytes to `path` in one go; false when the file cannot be written.
bool writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace pilezo2::gif
