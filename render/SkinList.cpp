/*
 * Turns folder listings into the sorted names of a skin menu, each name once. listSkinNames
 * gathers the matching files of every folder through listFolder, drops names an earlier folder
 * already gave, and passes the rest to buildSkinList, which converts each to Windows-1252, cuts
 * the extension and inserts it in sorted place. Sorting runs compareSkinNames over per-byte keys
 * from keyOf: base letter first, then length, then accent, then case.
 */
#include "render/SkinList.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "base/text/Cp1252.h"

namespace pilezo2 {
namespace {

// Windows-1252 letters 0xC0..0xFF by their base letter (0 for the few that have none).
constexpr char kBaseLetters[64 + 1] =
    "aaaaaaaceeeeiiiidnooooo\0ouuuuyts"   // 0xC0..0xDF
    "aaaaaaaceeeeiiiidnooooo\0ouuuuyty";  // 0xE0..0xFF

struct SortKey {
  int primary;    // symbols, then digits, then letters by base letter
  int secondary;  // the accent
  int tertiary;   // the case
};

// The bands keep symbols (0x100 + byte) before digits (0x200) before letters (0x300). 'B' gives
// {0x362, 0, 1} and 'b' gives {0x362, 0, 0}, so they differ only on case. Accented letters carry
// their own byte as the accent, plain ones 0, so plain sorts first.
SortKey keyOf(unsigned char c) {
  if (c >= 'a' && c <= 'z') return {0x300 + c, 0, 0};
  if (c >= 'A' && c <= 'Z') return {0x300 + c - 'A' + 'a', 0, 1};
  if (c >= '0' && c <= '9') return {0x200 + c, 0, 0};
  if (c >= 0xC0 && kBaseLetters[c - 0xC0] != '\0') {
    // 0xDF lies in the upper-case half but counts as lower case.
    const bool upper = c < 0xE0 && c != 0xDF;
    return {0x300 + kBaseLetters[c - 0xC0], c, upper ? 1 : 0};
  }
  // Letters outside the 0xC0..0xFF table are listed one by one; any other byte is a symbol.
  switch (c) {
    case 0x8A: return {0x300 + 's', c, 1};
    case 0x9A: return {0x300 + 's', c, 0};
    case 0x8E: return {0x300 + 'z', c, 1};
    case 0x9E: return {0x300 + 'z', c, 0};
    case 0x9F: return {0x300 + 'y', c, 1};
    case 0x8C: return {0x300 + 'o', c, 1};
    case 0x9C: return {0x300 + 'o', c, 0};
    default: return {0x100 + c, 0, 0};
  }
}

// Only the common prefix is compared; the caller settles names of different lengths.
int compareLevel(const std::string& a, const std::string& b, int SortKey::*level) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int d = keyOf(static_cast<unsigned char>(a[i])).*level -
                  keyOf(static_cast<unsigned char>(b[i])).*level;
    if (d != 0) return d;
  }
  return 0;
}

}  // namespace

int compareSkinNames(const std::string& a, const std::string& b) {
  if (int d = compareLevel(a, b, &SortKey::primary)) return d;
  // After an equal primary pass the shorter name comes first, so "ab" sorts before "abc" before
  // accents or case are looked at.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  if (int d = compareLevel(a, b, &SortKey::secondary)) return d;
  return compareLevel(a, b, &SortKey::tertiary);
}

std::vector<std::string> buildSkinList(const std::vector<std::string>& fileNames,
                                       std::size_t extensionLength) {
  std::vector<std::string> names;
  for (const std::string& fileName : fileNames) {
    // Only kept names count toward the cap, so skipped files use up no slot.
    if (names.size() >= kMaxSkinNames) break;
    auto converted = tryUtf8ToCp1252(fileName);
    if (!converted || converted->size() > kMaxFileNameChars) continue;
    // std::min keeps the cut from going below zero when a name is shorter than the extension.
    std::string name = converted->substr(0, converted->size() - std::min(extensionLength, converted->size()));
    // upper_bound places a new name after any equal ones, which keeps equal names in listing
    // order.
    auto place = std::upper_bound(names.begin(), names.end(), name,
                                  [](const std::string& x, const std::string& y) {
                                    return compareSkinNames(x, y) < 0;
                                  });
    names.insert(place, std::move(name));
  }
  return names;
}

std::vector<std::string> listFolder(const std::string& folder, const std::string& extension) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  std::error_code error;
  // An error opening the folder or stepping through it ends the loop, so a missing folder gives an
  // empty list.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    // An entry whose type cannot be read is skipped.
    if (!it->is_regular_file(error)) continue;
    std::string name = it->path().filename().string();
    if (name.size() < extension.size()) continue;
    // The suffix is compared case-blind, so ".GIF" matches ".gif".
    const bool matches = std::equal(extension.begin(), extension.end(), name.end() - extension.size(),
                                    [](char x, char y) {
                                      return std::tolower(static_cast<unsigned char>(x)) ==
                                             std::tolower(static_cast<unsigned char>(y));
                                    });
    if (matches) files.push_back(std::move(name));
  }
  return files;
}

std::vector<std::string> listSkinNames(const std::string& folder, const std::string& extension) {
  return listSkinNames(std::vector<std::string>{folder}, extension);
}

std::vector<std::string> listSkinNames(const std::vector<std::string>& folders, const std::string& extension) {
  std::vector<std::string> fileNames;
  // Names of the current folder join seenNames only after the whole folder is read, so two files
  // of one folder that share a name, such as "a.gif" and "a.GIF", are both kept.
  std::set<std::string> seenNames;  // without the extension, as the menu shows them
  for (const std::string& folder : folders) {
    std::set<std::string> namesHere;
    for (std::string& fileName : listFolder(folder, extension)) {
      // This cut is on the UTF-8 name, only for the duplicate check; buildSkinList cuts again
      // after conversion.
      std::string name = fileName.substr(0, fileName.size() - extension.size());
      if (seenNames.count(name) != 0) continue;
      namesHere.insert(std::move(name));
      fileNames.push_back(std::move(fileName));
    }
    seenNames.merge(namesHere);
  }
  return buildSkinList(fileNames, extension.size());
}

}  // namespace pilezo2
