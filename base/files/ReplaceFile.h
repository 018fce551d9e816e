#pragma once
// Whole-file writes for the settings, score and favourites files.
#include <cstddef>
#include <string>

namespace pilezo2 {

// Writes the bytes to a new file beside `path` and renames it over `path`, so a crash
// never leaves half a file. False when any step fails; the old file is then untouched.
bool replaceFile(const std::string& path, const void* bytes, std::size_t size);

// At most `limit` bytes of the file; empty when it cannot be opened.
std::string readFilePrefix(const std::string& path, std::size_t limit);

}  // namespace pilezo2
