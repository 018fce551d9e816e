/*
 * Tests how skin names are gathered. buildSkinList turns a file listing into sorted display names,
 * listSkinNames reads one folder or several, and the Cp1252 helpers convert between the code page
 * and Unicode or UTF-8. The folder tests create real files under the system temporary folder,
 * named with the process id so runs do not collide, and remove them at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "base/text/Cp1252.h"
#include "render/SkinList.h"

namespace pilezo2 {
namespace {

// Letters are compared first without case, then lowercase goes before uppercase for the same
// letter, so a precedes A and A precedes b. Names come back with their last four characters cut,
// as each expected list shows.
TEST(SkinList, SortsLettersBeforeCase) {
  EXPECT_EQ(buildSkinList({"b.gif", "A.gif", "c.gif"}, 4), (std::vector<std::string>{"A", "b", "c"}));
  EXPECT_EQ(buildSkinList({"b.gif", "a.gif", "B.gif", "A.gif"}, 4),
            (std::vector<std::string>{"a", "A", "b", "B"}));
  // Accents sort with their letter: "D\xe9grad\xe9s" between "Damier" and "Eau".
  EXPECT_EQ(buildSkinList({"Eau.gif", "D\xc3\xa9grad\xc3\xa9s.gif", "Damier.gif", "Dz.gif"}, 4),
            (std::vector<std::string>{"Damier", "D\xe9grad\xe9s", "Dz", "Eau"}));
  // A name that is a prefix of another sorts first even when their case differs.
  EXPECT_LT(compareSkinNames("Espace", "espace2"), 0);
  EXPECT_EQ(compareSkinNames("Nuit", "Nuit"), 0);
}

TEST(SkinList, KeepsTheFirst99OfTheListing) {
  std::vector<std::string> files;
  // 120 files are listed from n1119 down to n1000. Only the first 99 of the listing, n1119 to
  // n1021, are kept, so n1000 to n1020 are dropped before sorting.
  for (int i = 119; i >= 0; --i) files.push_back("n" + std::to_string(1000 + i) + ".gif");
  const auto names = buildSkinList(files, 4);
  ASSERT_EQ(names.size(), 99u);
  // The listing gave 1119 down to 1021 first; they come out sorted.
  EXPECT_EQ(names.front(), "n1021");
  EXPECT_EQ(names.back(), "n1119");
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

TEST(SkinList, SkipsNamesOutsideTheCodePageOrTooLong) {
  // 59 characters plus the four of the suffix make 63 in all, which is accepted; the 64-character
  // name below is skipped.
  const std::string sixtyThree = std::string(59, 'x') + ".gif";
  const std::string sixtyFour = std::string(60, 'y') + ".gif";
  // The first name is valid UTF-8 with no code-page character, and the second is not valid UTF-8.
  // Both are dropped, and the survivors come out sorted, with ok before the x name.
  const auto names = buildSkinList({"\xe6\x97\xa5.gif", "bad\xff.gif", sixtyFour, sixtyThree, "ok.gif"}, 4);
  EXPECT_EQ(names, (std::vector<std::string>{"ok", std::string(59, 'x')}));
}

TEST(SkinList, ListsMatchingFilesOfAFolder) {
  const auto folder = std::filesystem::temp_directory_path() / ("pilezo2-skins-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "sub.gif");
  // sub.gif is a folder and notes.txt has another suffix, so neither is listed. A.GIF shows that
  // the suffix matches without case, and the UTF-8 file name comes back in the code page.
  for (const char* name : {"b.gif", "A.GIF", "c.gif", "notes.txt", "D\xc3\xa9grad\xc3\xa9s.gif"}) {
    std::ofstream(folder / name) << "x";
  }
  EXPECT_EQ(listSkinNames(folder.string(), ".gif"), (std::vector<std::string>{"A", "b", "c", "D\xe9grad\xe9s"}));
  // A folder that does not exist gives an empty list rather than a failure.
  EXPECT_TRUE(listSkinNames((folder / "missing").string(), ".gif").empty());
  std::filesystem::remove_all(folder);
}

// The player's own folder first, then the shipped one: one sorted list, a name in both
// listed once, and 99 names in all.
TEST(SkinList, MergesThePlayersFolderWithTheShippedOne) {
  const auto root = std::filesystem::temp_directory_path() / ("pilezo2-merge-" + std::to_string(::getpid()));
  const auto own = root / "own", shipped = root / "shipped";
  std::filesystem::create_directories(own);
  std::filesystem::create_directories(shipped);
  for (const char* name : {"Zen.gif", "Espace.gif", "aube.gif"}) std::ofstream(own / name) << "x";
  for (const char* name : {"Espace.gif", "Nuit.gif", "Aurore.gif"}) std::ofstream(shipped / name) << "x";
  EXPECT_EQ(listSkinNames(std::vector<std::string>{own.string(), shipped.string()}, ".gif"),
            (std::vector<std::string>{"aube", "Aurore", "Espace", "Nuit", "Zen"}));
  // A missing folder in the list is passed over and the other folders are still read.
  EXPECT_EQ(listSkinNames(std::vector<std::string>{(root / "none").string(), shipped.string()}, ".gif"),
            (std::vector<std::string>{"Aurore", "Espace", "Nuit"}));
  // 120 more files on top of the six above push the merged total past the cap.
  for (int i = 0; i < 60; ++i) std::ofstream(own / ("o" + std::to_string(100 + i) + ".gif")) << "x";
  for (int i = 0; i < 60; ++i) std::ofstream(shipped / ("s" + std::to_string(100 + i) + ".gif")) << "x";
  EXPECT_EQ(listSkinNames(std::vector<std::string>{own.string(), shipped.string()}, ".gif").size(), kMaxSkinNames);
  std::filesystem::remove_all(root);
}

// 0x80 is the euro sign in this code page, so both directions are checked at the start of the high
// range as well as at a plain accented letter.
TEST(Cp1252, ConvertsAtTheEdges) {
  EXPECT_EQ(cp1252ToUnicode(0x80), U'\u20AC');
  EXPECT_EQ(cp1252ToUnicode(0xE9), U'\u00E9');
  EXPECT_EQ(cp1252ToUtf8("gagn\xe9 \x80"), "gagn\xc3\xa9 \xe2\x82\xac");
  EXPECT_EQ(tryUtf8ToCp1252("D\xc3\xa9grad\xc3\xa9s"), std::optional<std::string>("D\xe9grad\xe9s"));
  EXPECT_EQ(tryUtf8ToCp1252("\xe2\x82\xac"), std::optional<std::string>("\x80"));
  EXPECT_FALSE(tryUtf8ToCp1252("\xc3"));       // cut sequence
  EXPECT_FALSE(tryUtf8ToCp1252("\xc0\xaf"));   // overlong
  EXPECT_FALSE(tryUtf8ToCp1252("\xe6\x97\xa5"));  // no such character in the code page
}

}  // namespace
}  // namespace pilezo2
