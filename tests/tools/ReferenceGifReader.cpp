/*
 * Decodes a GIF the way the game's skin reader does, as a check on the writer. The colour table
 * sits at offset 13, and the minimum code size at 31 + 3 * entries, which assumes exactly one
 * graphic control extension and one image descriptor before the data. CodeReader pulls codes LSB
 * first across length-prefixed sub-blocks, and the loop rebuilds the LZW table to turn codes into
 * palette colours. The loop also records clears, the widest code, and whether the end code was
 * seen.
 */
#include "tests/tools/ReferenceGifReader.h"

#include <array>
#include <stdexcept>

namespace pilezo2::testing {
namespace {

// Keeps a reference to the file, which must outlive the reader.
class CodeReader {
 public:
  CodeReader(const std::vector<std::uint8_t>& file, std::size_t pos) : file_(file), pos_(pos) {}

  // width is at most 12 here, so acc_ holds at most 19 bits and fits in 32.
  unsigned read(int width) {
    while (bits_ < width) {
      acc_ |= static_cast<std::uint32_t>(nextByte()) << bits_;
      bits_ += 8;
    }
    // Example: with acc_ = 0b101100 and width 3, value is 0b100 = 4 and acc_ becomes 0b101.
    const unsigned value = acc_ & ((1u << width) - 1);
    acc_ >>= width;
    bits_ -= width;
    return value;
  }

 private:
  std::uint8_t nextByte() {
    // Each sub-block begins with a length byte; a zero length is the terminator, and reading past
    // it throws.
    if (blockLeft_ == 0) {
      blockLeft_ = at(pos_++);
      if (blockLeft_ == 0) throw std::runtime_error("code stream ran past its terminator");
    }
    --blockLeft_;
    return at(pos_++);
  }
  std::uint8_t at(std::size_t i) const {
    if (i >= file_.size()) throw std::runtime_error("code stream ran past the file");
    return file_[i];
  }
  const std::vector<std::uint8_t>& file_;
  std::size_t pos_;
  int blockLeft_ = 0;
  std::uint32_t acc_ = 0;
  int bits_ = 0;
};

}  // namespace

DecodedGif readGifLikeTheGame(const std::vector<std::uint8_t>& file, std::size_t pixelCount) {
  const int n = file.at(10) & 7;
  const std::size_t entries = std::size_t{2} << n;
  // 256 slots let any byte index be looked up; slots past the file's table stay 0.
  std::vector<std::uint32_t> palette(256, 0);
  for (std::size_t i = 0; i < entries; ++i) {
    palette[i] = (std::uint32_t{file.at(13 + 3 * i)} << 16) | (std::uint32_t{file.at(14 + 3 * i)} << 8) |
                 file.at(15 + 3 * i);
  }
  // 31 is 13 header bytes plus 8 graphic control bytes plus 10 descriptor bytes.
  const std::size_t mPos = 31 + 3 * entries;
  const int m = file.at(mPos);
  const unsigned clearCode = 1u << m, endCode = clearCode + 1;
  // 4096 entries are all the codes a 12-bit width can address.
  std::array<std::uint16_t, 4096> prefix{};
  std::array<std::uint8_t, 4096> suffix{};
  unsigned nextCode = 0, growLimit = 0, prevCode = 0;
  int codeSize = m + 1;
  bool haveTable = false;
  CodeReader reader(file, mPos + 1);
  DecodedGif out;

  // Walks the prefix chain pushing suffixes until it reaches a root, then outputs in reverse so
  // the root comes first. Output stops at pixelCount. It returns the string's first index, which
  // is the suffix of the next table entry.
  auto emitString = [&](unsigned code) {
    std::vector<std::uint8_t> stack;
    // Codes below clearCode are roots, and each root is its own palette index.
    while (code > clearCode - 1) {
      stack.push_back(suffix.at(code));
      code = prefix.at(code);
    }
    stack.push_back(static_cast<std::uint8_t>(code));
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
      if (out.pixels.size() < pixelCount) out.pixels.push_back(palette[*it]);
    }
    return static_cast<std::uint8_t>(code);
  };
  auto firstIndex = [&](unsigned code) {
    while (code > clearCode - 1) code = prefix.at(code);
    return static_cast<std::uint8_t>(code);
  };

  while (out.pixels.size() < pixelCount) {
    // The width is recorded before the read, so maxCodeWidth is the widest width actually read.
    if (codeSize > out.maxCodeWidth) out.maxCodeWidth = codeSize;
    unsigned code = reader.read(codeSize);
    if (code == endCode) {
      out.sawEndCode = true;
      break;
    }
    if (code == clearCode) {
      ++out.clearCodes;
      codeSize = m + 1;
      // Entries start after the clear and end codes. With m = 3: clear 8, end 9, first new entry
      // 10, and 4-bit codes until nextCode reaches 16.
      nextCode = clearCode + 2;
      growLimit = 1u << (m + 1);
      haveTable = true;
      // After a clear the first code must be a root; it adds no entry and only becomes prevCode.
      code = reader.read(codeSize);
      if (code == endCode) {
        out.sawEndCode = true;
        break;
      }
      if (code >= clearCode) throw std::runtime_error("a code after a clear that is not a root");
      emitString(code);
      prevCode = code;
      continue;
    }
    if (!haveTable) throw std::runtime_error("stream does not begin with a clear code");
    if (code > nextCode) throw std::runtime_error("code above the next free entry");
    // code == nextCode is the case where the string is not yet in the table: it is prevCode's
    // string followed by that string's own first index.
    const bool known = code < nextCode;
    const std::uint8_t first = known ? emitString(code) : firstIndex(prevCode);
    // Once 4096 entries exist, codes are still decoded but no entries are added until the next
    // clear.
    if (nextCode < 4096) {
      prefix[nextCode] = static_cast<std::uint16_t>(prevCode);
      suffix[nextCode] = first;
      ++nextCode;
    }
    if (!known) emitString(code);
    prevCode = code;
    // The width grows as nextCode reaches growLimit, and is capped at 12. With m = 2, 3-bit codes
    // last until nextCode reaches 8.
    if (nextCode >= growLimit && codeSize < 12) {
      growLimit *= 2;
      ++codeSize;
    }
  }
  // A well-formed stream ends with the end code right after the last pixel.
  if (!out.sawEndCode) out.sawEndCode = reader.read(codeSize) == endCode;
  return out;
}

}  // namespace pilezo2::testing
