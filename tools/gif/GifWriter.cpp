/*
 * Builds a single-frame GIF89a in memory. After validating the picture, it pads the palette to a
 * power-of-two global table, then emits the header, logical screen, colour table, a graphic
 * control block, the image descriptor and the LZW-compressed indices in sub-blocks, and finally
 * the trailer. writeBytes stores the result on disk as a separate step.
 */
#include "tools/gif/GifWriter.h"

#include <bit>
#include <fstream>
#include <stdexcept>

#include "tools/gif/LzwEncoder.h"

namespace pilezo2::gif {
namespace {

constexpr int kMaxSubBlock = 255;
constexpr std::uint8_t kExtensionIntroducer = 0x21;
constexpr std::uint8_t kGraphicControlLabel = 0xF9;
constexpr std::uint8_t kImageSeparator = 0x2C;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr std::uint8_t kGlobalTablePresent = 0x80;
constexpr int kMinLzwCodeSize = 2;  // the GIF minimum, even for two-colour pictures

// Little-endian 16-bit value, as GIF stores every word.
void putWord(std::vector<std::uint8_t>& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void putHeaderAndScreen(std::vector<std::uint8_t>& out, const IndexedPicture& p, int tableBits) {
  for (char c : std::string("GIF89a")) out.push_back(static_cast<std::uint8_t>(c));
  putWord(out, p.width);
  putWord(out, p.height);
  // Global table flag, 8-bit colour resolution (bits 4-6 = 7), table size N in bits 0-2.
  out.push_back(static_cast<std::uint8_t>(kGlobalTablePresent | 0x70 | (tableBits - 1)));
  out.push_back(0);  // background colour index
  out.push_back(0);  // pixel aspect ratio: not given
}

void putColourTable(std::vector<std::uint8_t>& out, const std::vector<Rgb>& palette, int entries) {
  for (int i = 0; i < entries; ++i) {
    // Entries past the palette are filled with Rgb{} so the table reaches its power-of-two size.
    const Rgb c = i < static_cast<int>(palette.size()) ? palette[i] : Rgb{};
    out.push_back(c.red);
    out.push_back(c.green);
    out.push_back(c.blue);
  }
}

// No transparency and no delay. Readers need no such block; the shipped skins have it,
// and older builds of the game read the image from the offsets it leaves.
void putGraphicControl(std::vector<std::uint8_t>& out) {
  // Block size 4, zero flags, a zero delay word, transparent index 0, then the block terminator.
  out.insert(out.end(), {kExtensionIntroducer, kGraphicControlLabel, 4, 0, 0, 0, 0, 0});
}

void putImageDescriptor(std::vector<std::uint8_t>& out, const IndexedPicture& p) {
  out.push_back(kImageSeparator);
  // The image sits at the origin and covers the whole logical screen.
  putWord(out, 0);
  putWord(out, 0);
  putWord(out, p.width);
  putWord(out, p.height);
  out.push_back(0);  // no local table, not interlaced
}

void putSubBlocks(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& data) {
  // Chunks of at most 255 bytes, each after a length byte. 600 bytes become 255, 255 and 90.
  for (std::size_t pos = 0; pos < data.size(); pos += kMaxSubBlock) {
    const std::size_t n = std::min<std::size_t>(kMaxSubBlock, data.size() - pos);
    out.push_back(static_cast<std::uint8_t>(n));
    out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(pos),
               data.begin() + static_cast<std::ptrdiff_t>(pos + n));
  }
  out.push_back(0);  // block terminator
}

}  // namespace

int colourTableEntries(int colours) {
  // The count is raised to at least 2 and rounded up to a power of two: 5 colours give 8, and 1
  // colour gives 2.
  return static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(colours, 2))));
}

std::vector<std::uint8_t> encodeGif(const IndexedPicture& p) {
  const int colours = static_cast<int>(p.palette.size());
  if (colours < 1 || colours > 256 || p.width <= 0 || p.height <= 0 || p.width > 0xFFFF ||
      p.height > 0xFFFF ||
      p.indices.size() != static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height)) {
    throw std::invalid_argument("encodeGif: inconsistent picture");
  }
  for (std::uint8_t index : p.indices) {
    // Every index must have a palette entry. Padded table entries are not accepted as targets.
    if (index >= colours) throw std::invalid_argument("encodeGif: index past the palette");
  }
  const int entries = colourTableEntries(colours);
  // entries is a power of two, so its trailing zero count is its log2: 8 gives 3.
  const int tableBits = std::countr_zero(static_cast<unsigned>(entries));
  // A two-colour picture has tableBits 1 but still uses code size 2.
  const int minCodeSize = std::max(kMinLzwCodeSize, tableBits);

  std::vector<std::uint8_t> out;
  putHeaderAndScreen(out, p, tableBits);
  putColourTable(out, p.palette, entries);
  putGraphicControl(out);
  putImageDescriptor(out, p);
  out.push_back(static_cast<std::uint8_t>(minCodeSize));
  putSubBlocks(out, lzwEncode(p.indices, minCodeSize));
  out.push_back(kTrailer);
  return out;
}

bool writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Returns false if the file could not be opened or the write failed.
  return static_cast<bool>(file);
}

}  // namespace pilezo2::gif
