/*
 * Matches file extensions without regard to ASCII case, and finds a file whose extension differs
 * only in case by listing its folder.
 */
#include "base/files/FileExtension.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace pilezo2 {
namespace {

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool hasExtension(std::string_view fileName, std::string_view extension) {
  if (fileName.size() < extension.size()) return false;
  // Compares only the last extension.size() characters; e.g. "Nuit.GIF" matches ".gif", and an
  // empty extension matches any name.
  return std::equal(extension.begin(), extension.end(), fileName.end() - static_cast<std::ptrdiff_t>(extension.size()),
                    [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

std::string pathOnDisk(const std::string& stem, const std::string& extension) {
  namespace fs = std::filesystem;
  const std::string exact = stem + extension;
  std::error_code error;
  if (fs::exists(exact, error)) return exact;
  const fs::path wanted(exact);
  const std::string name = wanted.filename().string();
  // The name ends with the extension as given, so cutting off that many characters leaves the
  // stem.
  const std::string nameStem = name.substr(0, name.size() - extension.size());
  const fs::path folder = wanted.has_parent_path() ? wanted.parent_path() : fs::path(".");
  std::string best;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string candidate = it->path().filename().string();
    // Same length and exact-case stem, so only the extension's case may differ, e.g. "Nuit.Gif"
    // for "Nuit.gif".
    if (candidate.size() != name.size() || candidate.compare(0, nameStem.size(), nameStem) != 0) continue;
    if (!hasExtension(candidate, extension)) continue;
    // Keeping the smallest name in byte order makes the choice independent of listing order.
    if (best.empty() || candidate < best) best = candidate;
  }
  if (best.empty()) return exact;
  return (folder / best).string();
}

}  // namespace pilezo2
