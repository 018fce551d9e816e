#pragma once
// Small GIF streams for the decoder's tests and benchmarks: a code packer for hand-made
// streams and a plain LZW encoder, both writing the layout skin files have.
#include <cstdint>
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

// Header, global table of 2^(n+1) entries, graphic control extension and image
// descriptor, minimum code size, the data in sub-blocks of `blockSize`, terminator, trailer.
inline std::vector<std::uint8_t> gifFile(int width, int height, int n, const std::vector<Rgb>& palette,
                                         int minimumCodeSize, const std::vector<std::uint8_t>& data,
                                         int blockSize = 255) {
  std::vector<std::uint8_t> f = {'G', 'I', 'F', '8', '9', 'a'};
  auto put16 = [&f](int v) {
    f.push_back(std::uint8_t(v & 0xFF));
    f.push_back(std::uint8_t(v >> 8));
  };
  put16(width);
  put16(height);
  f.push_back(std::uint8_t(0x80 | 0x70 | n));
  f.push_back(0);
  f.push_back(0);
  for (int i = 0; i < (2 << n); ++i) {
    Rgb c = i < int(palette.size()) ? palette[i] : Rgb{0, 0, 0};
    f.insert(f.end(), {c.r, c.g, c.b});
  }
  f.insert(f.end(), {0x21, 0xF9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00});
  f.push_back(0x2C);
  put16(0);
  put16(0);
  put16(width);
  put16(height);
  f.push_back(0);
  f.push_back(std::uint8_t(minimumCodeSize));
  for (std::size_t i = 0; i < data.size(); i += std::size_t(blockSize)) {
    const std::size_t count = std::min<std::size_t>(std::size_t(blockSize), data.size() - i);
    f.push_back(std::uint8_t(count));
    f.insert(f.end(), data.begin() + long(i), data.begin() + long(i + count));
  }
  f.push_back(0);
  f.push_back(0x3B);
  return f;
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
