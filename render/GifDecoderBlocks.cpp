#include "render/GifDecoderBlocks.h"

#include <algorithm>

namespace pilezo2 {
namespace {

// Signature, version and the logical screen's size: the surface's size rules instead.
constexpr std::size_t kSkippedBeforePacked = 10;
// Background colour index and pixel aspect ratio: no background is painted, pixels are square.
constexpr std::size_t kSkippedAfterPacked = 2;
constexpr std::uint8_t kColourTablePresent = 0x80;
constexpr std::uint8_t kInterlaced = 0x40;
constexpr std::uint8_t kColourTableSizeBits = 0x07;
constexpr std::uint8_t kExtensionIntroducer = 0x21;
constexpr std::uint8_t kImageSeparator = 0x2C;
constexpr std::size_t kImageDescriptorFields = 9;  // after the separator
// Colour indices are bytes, so a larger minimum code size cannot come from a real GIF;
// such a stream is not decoded at all (codes would outgrow the tables).
constexpr int kMaxMinimumCodeSize = 8;

bool readByte(GifInput& input, std::uint8_t& byte) { return input.read(&byte, 1) == 1; }

int word(const std::uint8_t* bytes) { return bytes[0] | (bytes[1] << 8); }

// A table of 2^(N+1) entries, N from the packed fields. The entries a short file still
// holds are kept, as far as they go.
bool readColourTable(GifInput& input, std::uint8_t packed, Pixel (&palette)[256]) {
  const std::size_t entries = std::size_t(2) << (packed & kColourTableSizeBits);
  std::uint8_t rgb[3 * 256];
  const std::size_t got = input.read(rgb, 3 * entries);
  std::fill(std::begin(palette), std::end(palette), Pixel{0});
  for (std::size_t i = 0; i < got / 3; ++i) {
    palette[i] = (Pixel(rgb[3 * i]) << 16) | (Pixel(rgb[3 * i + 1]) << 8) | rgb[3 * i + 2];
  }
  return got == 3 * entries;
}

// Sub-blocks up to and including the empty one that ends them. Each pass consumes input,
// so the walk ends with the file at the latest.
bool skipSubBlocks(GifInput& input) {
  std::uint8_t count = 0;
  while (readByte(input, count)) {
    if (count == 0) return true;
    if (!input.skip(count)) return false;
  }
  return false;
}

bool readImageDescriptor(GifInput& input, GifImageLayout& layout) {
  std::uint8_t fields[kImageDescriptorFields];
  if (input.read(fields, sizeof fields) != sizeof fields) return false;
  layout.left = word(fields);
  layout.top = word(fields + 2);
  layout.width = word(fields + 4);
  layout.height = word(fields + 6);
  const std::uint8_t packed = fields[8];
  layout.interlaced = (packed & kInterlaced) != 0;
  if ((packed & kColourTablePresent) != 0 && !readColourTable(input, packed, layout.palette)) return false;
  std::uint8_t minimum = 0;
  if (!readByte(input, minimum) || minimum > kMaxMinimumCodeSize) return false;
  layout.minimumCodeSize = minimum;
  return true;
}

}  // namespace

bool readGifLayout(GifInput& input, GifImageLayout& layout) {
  std::uint8_t packed = 0;
  if (!input.skip(kSkippedBeforePacked) || !readByte(input, packed)) return false;
  if (!input.skip(kSkippedAfterPacked)) return false;
  if ((packed & kColourTablePresent) != 0 && !readColourTable(input, packed, layout.palette)) return false;
  // Extensions of any kind and number (graphic control, comment, application, plain
  // text) carry nothing the picture needs: transparency and timing do not apply to a skin.
  std::uint8_t introducer = 0;
  while (readByte(input, introducer)) {
    if (introducer == kImageSeparator) return readImageDescriptor(input, layout);
    std::uint8_t label = 0;
    if (introducer != kExtensionIntroducer || !readByte(input, label) || !skipSubBlocks(input)) return false;
  }
  return false;
}

}  // namespace pilezo2
