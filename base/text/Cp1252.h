#pragma once
// Texts are Windows-1252 bytes inside the program; these convert them at the edges
// (Qt strings, file names on disk and the INI file in UTF-8).
#include <optional>
#include <string>
#include <string_view>

namespace pilezo2 {

char32_t cp1252ToUnicode(unsigned char byte);
// The byte for a code point, or nothing when Windows-1252 has no such character.
std::optional<unsigned char> unicodeToCp1252(char32_t codePoint);
std::string cp1252ToUtf8(std::string_view text);
// For text files: characters Windows-1252 lacks become '?', and bytes that are not valid
// UTF-8 are taken as Windows-1252 themselves, so a file saved by an older editor still reads.
std::string utf8ToCp1252(std::string_view utf8);
// For names that must convert exactly (folder listings): nothing when the text is not
// valid UTF-8 or holds a character outside Windows-1252.
std::optional<std::string> tryUtf8ToCp1252(std::string_view utf8);

}  // namespace pilezo2
