/*
 * Builds a PNG file in memory from a Picture and an optional alpha plane. encodePng writes the
 * signature and then the IHDR, IDAT and IEND chunks through putChunk, which frames each chunk with
 * its length and a CRC-32 of its type plus body. Each pixel row starts with filter byte 0. The
 * rows then go to zlibStored, which wraps them in stored deflate blocks and ends with the Adler-32
 * of the raw rows.
 */
#include "tools/gif/PngWriter.h"

#include <algorithm>
#include <array>
#include <string>

namespace pilezo2::gif {
namespace {

constexpr std::size_t kMaxStoredBlock = 65535;
constexpr std::uint8_t kColourTypeRgb = 2;
constexpr std::uint8_t kColourTypeRgba = 6;

// Bitwise CRC-32 as PNG uses it. The mask 0u - (crc & 1u) is all ones when the low bit is set and
// zero otherwise, so the polynomial is XORed in only in that case.
std::uint32_t crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0) {
  crc = ~crc;
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::uint32_t adler32(const std::vector<std::uint8_t>& data) {
  constexpr std::uint32_t kModulus = 65521;
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : data) {
    a = (a + byte) % kModulus;
    b = (b + a) % kModulus;
  }
  return (b << 16) | a;
}

void putBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void putChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& body) {
  putBig32(out, static_cast<std::uint32_t>(body.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  // The CRC covers the four type bytes and the body, not the length written before them.
  putBig32(out, crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::vector<std::uint8_t> zlibStored(const std::vector<std::uint8_t>& raw) {
  // This is a zlib header for deflate with no preset dictionary; as the format requires, 0x7801 is
  // a multiple of 31.
  std::vector<std::uint8_t> out = {0x78, 0x01};
  std::size_t pos = 0;
  // A do-while is used so that an empty picture still gets one final, empty block. Each block
  // holds at most 65535 bytes, followed by LEN and its complement NLEN, both little-endian. For
  // example, 70000 raw bytes become a 65535-byte block and then a final block of 4465 bytes.
  do {
    const std::size_t n = std::min(kMaxStoredBlock, raw.size() - pos);
    const bool last = pos + n == raw.size();
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<std::uint8_t>(n));
    out.push_back(static_cast<std::uint8_t>(n >> 8));
    out.push_back(static_cast<std::uint8_t>(~n));
    out.push_back(static_cast<std::uint8_t>(~n >> 8));
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
               raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
    pos += n;
  } while (pos < raw.size());
  putBig32(out, adler32(raw));
  return out;
}

}  // namespace

std::vector<std::uint8_t> encodePng(const Picture& picture, const std::vector<std::uint8_t>& alpha) {
  // An alpha plane that is empty or has the wrong size gives RGB output and raises no error.
  const bool withAlpha = alpha.size() == picture.pixels.size() && !alpha.empty();
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  putBig32(header, static_cast<std::uint32_t>(picture.width));
  putBig32(header, static_cast<std::uint32_t>(picture.height));
  // Bit depth is 8, and the compression, filter and interlace methods are all 0.
  header.insert(header.end(), {8, withAlpha ? kColourTypeRgba : kColourTypeRgb, 0, 0, 0});
  putChunk(out, "IHDR", header);

  std::vector<std::uint8_t> raw;
  // The reserve covers the RGBA case: one filter byte plus four bytes per pixel for each row.
  raw.reserve(static_cast<std::size_t>(picture.height) * (1 + 4 * picture.width));
  for (int y = 0; y < picture.height; ++y) {
    raw.push_back(0);  // filter: none
    for (int x = 0; x < picture.width; ++x) {
      const Rgb c = unpackPixel(picture.at(x, y));
      raw.insert(raw.end(), {c.red, c.green, c.blue});
      if (withAlpha) raw.push_back(alpha[static_cast<std::size_t>(y) * picture.width + x]);
    }
  }
  putChunk(out, "IDAT", zlibStored(raw));
  putChunk(out, "IEND", {});
  return out;
}

}  // namespace pilezo2::gif
