#include "tools/gif/LzwEncoder.h"

#include <algorithm>

namespace pilezo2::gif {
namespace {

// Accumulates codes of varying width, least significant bit first, into whole bytes.
class BitPacker {
 public:
  void put(unsigned code, int width) {
    accumulator_ |= static_cast<std::uint32_t>(code) << pending_;
    pending_ += width;
    while (pending_ >= 8) {
      bytes_.push_back(static_cast<std::uint8_t>(accumulator_));
      accumulator_ >>= 8;
      pending_ -= 8;
    }
  }
  std::vector<std::uint8_t> finish() {
    if (pending_ > 0) bytes_.push_back(static_cast<std::uint8_t>(accumulator_));
    pending_ = 0;
    accumulator_ = 0;
    return std::move(bytes_);
  }

 private:
  std::vector<std::uint8_t> bytes_;
  std::uint32_t accumulator_ = 0;
  int pending_ = 0;
};

// The string table as a trie: child[code * 256 + index] is the code of the string
// "code's string + index", 0 when not yet defined (0 is a root, never a child).
class StringTable {
 public:
  StringTable() : child_(static_cast<std::size_t>(kTableSize) * 256, 0) {}
  std::uint16_t find(unsigned code, std::uint8_t index) const { return child_[slot(code, index)]; }
  void add(unsigned code, std::uint8_t index, unsigned newCode) {
    child_[slot(code, index)] = static_cast<std::uint16_t>(newCode);
    used_.push_back(static_cast<std::uint32_t>(slot(code, index)));
  }
  void clear() {
    for (std::uint32_t s : used_) child_[s] = 0;
    used_.clear();
  }

 private:
  static std::size_t slot(unsigned code, std::uint8_t index) {
    return static_cast<std::size_t>(code) * 256 + index;
  }
  std::vector<std::uint16_t> child_;
  std::vector<std::uint32_t> used_;
};

// The reader adds its table entries one code behind the writer, so the width of the next
// code is the smallest that holds the newest code the writer has defined (nextFree - 1).
int widthFor(unsigned nextFree, int minCodeSize) {
  int width = minCodeSize + 1;
  while (width < kMaxCodeBits && (nextFree - 1) >= (1u << width)) ++width;
  return width;
}

}  // namespace

std::vector<std::uint8_t> lzwEncode(std::span<const std::uint8_t> indices, int minCodeSize) {
  const unsigned clearCode = 1u << minCodeSize;
  const unsigned endCode = clearCode + 1;
  BitPacker out;
  StringTable table;
  unsigned nextFree = clearCode + 2;
  int width = minCodeSize + 1;

  out.put(clearCode, width);
  if (indices.empty()) {
    out.put(endCode, width);
    return out.finish();
  }
  unsigned current = indices[0];
  for (std::size_t i = 1; i < indices.size(); ++i) {
    const std::uint8_t index = indices[i];
    if (const unsigned found = table.find(current, index); found != 0) {
      current = found;
      continue;
    }
    out.put(current, width);
    table.add(current, index, nextFree++);
    if (nextFree == static_cast<unsigned>(kTableSize)) {
      // Table full: start afresh rather than keep coding with a frozen table.
      out.put(clearCode, kMaxCodeBits);
      table.clear();
      nextFree = clearCode + 2;
      width = minCodeSize + 1;
    } else {
      width = widthFor(nextFree, minCodeSize);
    }
    current = index;
  }
  out.put(current, width);
  // The reader defines one more entry on the last code; the end code may need the wider size.
  if (nextFree < static_cast<unsigned>(kTableSize)) width = widthFor(nextFree + 1, minCodeSize);
  out.put(endCode, width);
  return out.finish();
}

}  // namespace pilezo2::gif
