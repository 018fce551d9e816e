#pragma once
// The names offered in a skin menu: the files of a folder without their extension,
// sorted the way the menus show them, at most 99 so each menu's commands stay in range.
#include <cstddef>
#include <string>
#include <vector>

namespace pilezo2 {

inline constexpr std::size_t kMaxSkinNames = 99;
inline constexpr std::size_t kMaxFileNameChars = 63;

// Letters alphabetically first, then accents, then case (lower before upper); negative,
// zero or positive like strcmp. Names are Windows-1252.
int compareSkinNames(const std::string& a, const std::string& b);
// From file names in the order the folder listing gives them (UTF-8, extension included):
// skips names that are not Windows-1252 or longer than 63 characters, keeps the first 99,
// cuts the extension and sorts; equal names keep their listing order.
std::vector<std::string> buildSkinList(const std::vector<std::string>& fileNames,
                                       std::size_t extensionLength);
// The regular files of `folder` whose name ends with `extension` (".gif", any case), in
// listing order. An unreadable or missing folder gives none.
std::vector<std::string> listFolder(const std::string& folder, const std::string& extension);
// Both together: what a skin menu lists for a folder.
std::vector<std::string> listSkinNames(const std::string& folder, const std::string& extension);
// The same over several folders, the first ones winning: a file whose menu name an earlier
// folder already gave is left out, so each name appears once, in one sorted list.
std::vector<std::string> listSkinNames(const std::vector<std::string>& folders, const std::string& extension);

}  // namespace pilezo2
