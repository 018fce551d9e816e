#pragma once
// Texts live in the program as Windows-1252 bytes; these convert them at the edges
// (Qt strings, file names on disk in UTF-8).
#include <optional>
#include <string>
#include <string_view>

namespace pilezo2 {

char32_t cp1252ToUnicode(unsigned char byte);
// The byte for a code point, or nothing when Windows-1252 has no such character.
std::optional<unsigned char> unicodeToCp1252(char32_t codePoint);
std::string cp1252ToUtf8(std::string_view text);
// Nothing when the text is not valid UTF-8 or holds a character outside Windows-1252.
std::optional<std::string> utf8ToCp1252(std::string_view text);

}  // namespace pilezo2
