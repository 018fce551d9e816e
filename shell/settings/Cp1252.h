#pragma once
// Texts are Windows-1252 bytes inside the program and UTF-8 in files on disk.
#include <string>

namespace pilezo2 {

// Characters Windows-1252 lacks become '?'. Bytes that are not valid UTF-8 are taken as
// Windows-1252 themselves, so a file saved by an older editor still reads.
std::string utf8ToCp1252(const std::string& utf8);
std::string cp1252ToUtf8(const std::string& cp1252);

}  // namespace pilezo2
