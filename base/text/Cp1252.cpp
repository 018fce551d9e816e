/*
 * Converts between Windows-1252 bytes and Unicode code points, and between Windows-1252 text and
 * UTF-8. Bytes below 0x80 and from 0xA0 up map to the same code point; only 0x80..0x9F go through
 * the table, and the reverse direction searches it. decodeOne reads UTF-8 one well-formed sequence
 * at a time. utf8ToCp1252 keeps malformed bytes as they are and puts '?' for characters it cannot
 * map, while tryUtf8ToCp1252 gives nothing on either.
 */
#include "base/text/Cp1252.h"

namespace pilezo2 {

namespace {
// Unicode of bytes 0x80..0x9F, the only ones where Windows-1252 differs from Latin-1. The
// five bytes the code page leaves unassigned keep their C1 code point, as Windows converts
// them, so that they survive a round trip.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
constexpr char kUnmapped = '?';

// Writes one to three bytes only, which covers every value this file passes: all come from
// cp1252ToUnicode and lie below 0x10000. For example, 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29
// = 0xA9.
void appendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Length of the well-formed sequence at `i` and its code point; 0 when it is not one
// (cut, overlong, surrogate or past U+10FFFF).
std::size_t decodeOne(std::string_view text, std::size_t i, char32_t& code) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  std::size_t length;
  char32_t minimum;
  // 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms, and leads
  // above 0xF4 would pass U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  // The minimum catches overlong forms that pass the lead check: E0 80 80 decodes to 0, which is
  // below 0x800, and is refused.
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}
}  // namespace

char32_t cp1252ToUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
  return byte;
}

std::optional<unsigned char> unicodeToCp1252(char32_t codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
    return static_cast<unsigned char>(codePoint);
  }
  // A linear search over the 32 table entries; a code point found nowhere has no Windows-1252
  // byte.
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] == codePoint) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

std::string cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char c : text) appendUtf8(out, cp1252ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

std::string utf8ToCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t code = 0;
    const std::size_t length = decodeOne(utf8, i, code);
    // A malformed byte is copied unchanged and decoding resumes at the next byte, so a lone 0xE9
    // from a Windows-1252 file stays 0xE9.
    if (length == 0) {
      out += utf8[i];
      ++i;
    } else {
      out += static_cast<char>(unicodeToCp1252(code).value_or(kUnmapped));
      i += length;
    }
  }
  return out;
}

std::optional<std::string> tryUtf8ToCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t code = 0;
    const std::size_t length = decodeOne(utf8, i, code);
    if (length == 0) return std::nullopt;
    const auto byte = unicodeToCp1252(code);
    if (!byte) return std::nullopt;
    out += static_cast<char>(*byte);
    i += length;
  }
  return out;
}

}  // namespace pilezo2
