#pragma once
// Small GIF streams for the decoder's tests, benchmarks and fuzz seeds: a code packer for
// hand-made streams, a plain LZW encoder, and a block writer for the layouts other GIF
// writers use (any extensions, local colour tables, interlacing, images placed anywhere).
#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace pilezo2::testing {

struct Rgb {
  std::uint8_t r, g, b;
};

// Packs codes least significant bit first.
class CodeWriter {
 public:
  void put(int code, int width) {
    for (int i = 0; i < width; ++i) {
      if (bitCount_ % 8 == 0) bytes_.push_back(0);
      if ((code >> i) & 1) bytes_.back() |= std::uint8_t(1u << (bitCount_ % 8));
      ++bitCount_;
    }
  }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  long bitCount_ = 0;
};

// Writes a GIF block by block, in the order the calls come; nothing is checked, so
// tests can write broken files too.
class GifBuilder {
 public:
  static constexpr int kNoTable = -1;

  // Header and logical screen descriptor, then a global table of 2^(n+1) entries
  // (padded with black) unless n is kNoTable.
  GifBuilder(int screenWidth, int screenHeight, int n = kNoTable, const std::vector<Rgb>& palette = {}) {
    for (char c : std::string("GIF89a")) bytes_.push_back(std::uint8_t(c));
    put16(screenWidth);
    put16(screenHeight);
    bytes_.push_back(std::uint8_t(n == kNoTable ? 0x70 : 0x80 | 0x70 | n));
    bytes_.push_back(0);
    bytes_.push_back(0);
    if (n != kNoTable) colourTable(n, palette);
  }

  // An extension: introducer, label, the data cut into sub-blocks, terminator.
  GifBuilder& extension(std::uint8_t label, const std::vector<std::vector<std::uint8_t>>& subBlocks) {
    bytes_.push_back(0x21);
    bytes_.push_back(label);
    for (const auto& block : subBlocks) {
      bytes_.push_back(std::uint8_t(block.size()));
      bytes_.insert(bytes_.end(), block.begin(), block.end());
    }
    bytes_.push_back(0);
    return *this;
  }
  // Transparent index and delay as an animation tool writes them; -1 for none.
  GifBuilder& graphicControl(int transparentIndex = -1) {
    const std::uint8_t flags = transparentIndex >= 0 ? 0x01 : 0x00;
    return extension(0xF9, {{flags, 10, 0, std::uint8_t(transparentIndex >= 0 ? transparentIndex : 0)}});
  }
  GifBuilder& comment(const std::string& text) {
    std::vector<std::vector<std::uint8_t>> blocks;
    for (std::size_t i = 0; i < text.size(); i += 255) {
      blocks.emplace_back(text.begin() + long(i), text.begin() + long(std::min(text.size(), i + 255)));
    }
    return extension(0xFE, blocks);
  }
  // The looping block browsers know, NETSCAPE2.0.
  GifBuilder& loopForever() {
    const std::string id = "NETSCAPE2.0";
    return extension(0xFF, {{id.begin(), id.end()}, {1, 0, 0}});
  }
  // A plain text block: grid position and size, cell size, colours, then the text.
  GifBuilder& plainText(const std::string& text) {
    return extension(0x01, {{0, 0, 0, 0, 40, 0, 16, 0, 8, 16, 1, 0}, {text.begin(), text.end()}});
  }

  // Image descriptor; a local table of 2^(n+1) entries unless localN is kNoTable.
  GifBuilder& imageDescriptor(int left, int top, int width, int height, bool interlaced = false,
                              int localN = kNoTable, const std::vector<Rgb>& localPalette = {}) {
    bytes_.push_back(0x2C);
    put16(left);
    put16(top);
    put16(width);
    put16(height);
    bytes_.push_back(std::uint8_t((localN == kNoTable ? 0 : 0x80 | localN) | (interlaced ? 0x40 : 0)));
    if (localN != kNoTable) colourTable(localN, localPalette);
    return *this;
  }
  // LZW minimum code size, the code stream in sub-blocks of `blockSize`, terminator.
  GifBuilder& imageData(int minimumCodeSize, const std::vector<std::uint8_t>& data, int blockSize = 255) {
    bytes_.push_back(std::uint8_t(minimumCodeSize));
    for (std::size_t i = 0; i < data.size(); i += std::size_t(blockSize)) {
      const std::size_t count = std::min<std::size_t>(std::size_t(blockSize), data.size() - i);
      bytes_.push_back(std::uint8_t(count));
      bytes_.insert(bytes_.end(), data.begin() + long(i), data.begin() + long(i + count));
    }
    bytes_.push_back(0);
    return *this;
  }
  GifBuilder& raw(const std::vector<std::uint8_t>& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  std::vector<std::uint8_t> trailer() {
    bytes_.push_back(0x3B);
    return bytes_;
  }
  // What is written so far, without the trailer: a file that ends early.
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  void put16(int v) {
    bytes_.push_back(std::uint8_t(v & 0xFF));
    bytes_.push_back(std::uint8_t((v >> 8) & 0xFF));
  }
  void colourTable(int n, const std::vector<Rgb>& palette) {
    for (int i = 0; i < (2 << n); ++i) {
      Rgb c = i < int(palette.size()) ? palette[std::size_t(i)] : Rgb{0, 0, 0};
      bytes_.insert(bytes_.end(), {c.r, c.g, c.b});
    }
  }

  std::vector<std::uint8_t> bytes_;
};

// The layout skin files have: header, global table of 2^(n+1) entries, graphic control
// extension and image descriptor, minimum code size, the data in sub-blocks of
// `blockSize`, terminator, trailer.
inline std::vector<std::uint8_t> gifFile(int width, int height, int n, const std::vector<Rgb>& palette,
                                         int minimumCodeSize, const std::vector<std::uint8_t>& data,
                                         int blockSize = 255) {
  return GifBuilder(width, height, n, palette)
      .extension(0xF9, {{0, 0, 0, 0}})
      .imageDescriptor(0, 0, width, height)
      .imageData(minimumCodeSize, data, blockSize)
      .trailer();
}

// The rows of a picture in the order an interlaced image stores them: every 8th row from
// row 0, every 8th from 4, every 4th from 2, every 2nd from 1.
inline std::vector<std::uint8_t> interlacedRows(const std::vector<std::uint8_t>& indices, int width, int height) {
  std::vector<std::uint8_t> stored;
  for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
    for (int y = start; y < height; y += step) {
      stored.insert(stored.end(), indices.begin() + long(y) * width, indices.begin() + long(y + 1) * width);
    }
  }
  return stored;
}

// A standard LZW encoder: clear code first, end code last, widths grown as decoders
// expect. With clearWhenFull false it keeps sending 12-bit codes once the table is full.
inline std::vector<std::uint8_t> lzwEncode(const std::vector<std::uint8_t>& indices, int minimumCodeSize,
                                           bool clearWhenFull = true) {
  CodeWriter out;
  const int clear = 1 << minimumCodeSize;
  const int end = clear + 1;
  int codeSize = minimumCodeSize + 1;
  int next = clear + 2;
  std::unordered_map<std::uint32_t, int> table;
  out.put(clear, codeSize);
  if (indices.empty()) {
    out.put(end, codeSize);
    return out.bytes();
  }
  int current = indices[0];
  auto emit = [&](int code) {
    out.put(code, codeSize);
    if (next >= (1 << codeSize) && codeSize < 12) ++codeSize;
  };
  for (std::size_t i = 1; i < indices.size(); ++i) {
    const std::uint32_t key = (std::uint32_t(current) << 8) | indices[i];
    auto found = table.find(key);
    if (found != table.end()) {
      current = found->second;
      continue;
    }
    emit(current);
    if (next < 4096) {
      table[key] = next++;
    } else if (clearWhenFull) {
      out.put(clear, codeSize);
      table.clear();
      next = clear + 2;
      codeSize = minimumCodeSize + 1;
    }
    current = indices[i];
  }
  emit(current);
  out.put(end, codeSize);
  return out.bytes();
}

// A whole file for an image of 256 colours or fewer.
inline std::vector<std::uint8_t> encodeGif(int width, int height, const std::vector<Rgb>& palette,
                                           const std::vector<std::uint8_t>& indices, bool clearWhenFull = true) {
  int n = 0;
  while ((2 << n) < int(palette.size())) ++n;
  const int minimumCodeSize = n + 1 < 2 ? 2 : n + 1;
  return gifFile(width, height, n, palette, minimumCodeSize, lzwEncode(indices, minimumCodeSize, clearWhenFull));
}

inline std::uint32_t pixelOf(const Rgb& c) { return (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b; }

}  // namespace pilezo2::testing
