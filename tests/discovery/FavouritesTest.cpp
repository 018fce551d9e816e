#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/discovery/RowPrinter.h"
#include "net/discovery/Favourites.h"
#include "tests/discovery/TempFolder.h"

namespace pilezo2 {
namespace {

// Binary mode keeps the CRLF endings as they are. A missing file gives an empty string.
std::string readAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The stream is a temporary, so the file is flushed and closed at the end of the statement, before
// the caller reads it.
void writeAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The letter F maps to list 0 and N to list 1; every other letter falls to list 2.
std::string record(char letter, const std::string& name, const std::string& address,
                   const std::string& players = "", const std::string& params = "") {
  std::uint8_t bytes[kFavouriteRecordBytes];
  const int list = letter == 'F' ? 0 : letter == 'N' ? 1 : 2;
  writeFavouriteRecord(list, ServerRow{name, address, players, params}, bytes);
  return std::string(reinterpret_cast<char*>(bytes), sizeof bytes);
}

// The byte layout traced: "F;" is 2 bytes, the name padded to 32 reaches 34, ';' 35, the address
// padded to 32 reaches 67, ';' 68, three spaces and ';' reach 72, nine spaces reach 81, and CRLF
// ends at 83.
TEST(Favourites, RecordOfAnUnknownServerIsGolden) {
  const std::string expected = "F;" + std::string("<inconnu>") + std::string(23, ' ') + ";" +
                               "192.168.0.1" + std::string(21, ' ') + ";" + "   ;" +
                               std::string(9, ' ') + "\r\n";
  ASSERT_EQ(expected.size(), 83u);
  EXPECT_EQ(record('F', "<inconnu>", "192.168.0.1"), expected);
}

TEST(Favourites, SaveThenLoadKeepsEveryListInOrder) {
  testing::TempFolder folder;
  const std::string path = folder.file(kFavouritesFileName);
  BrowserLists lists;
  lists.rows[Favourites] = {{"Chez moi", "maison:6000", "", ""}, {"<inconnu>", "10.0.0.1", "", ""}};
  lists.rows[LocalNetwork] = {{"Partie", "192.168.0.7:5002", "3/8", "N=05/H=02"}};
  lists.rows[Internet] = {{"Loin", "1.2.3.4:5002", "1/2", "N=00/H=00"}};
  ASSERT_TRUE(saveLists(lists, path));

  const std::string bytes = readAll(path);
  ASSERT_EQ(bytes.size(), 4 * kFavouriteRecordBytes);
  EXPECT_EQ(bytes[0], 'F');
  EXPECT_EQ(bytes[2 * kFavouriteRecordBytes], 'N');
  EXPECT_EQ(bytes[3 * kFavouriteRecordBytes], 'I');
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

  BrowserLists loaded;
  for (int list = 0; list < kBrowserLists; ++list) loadList(loaded, list, path);
  // Players and parameters come back as the file holds them, padding and all.
  auto expected = lists.rows;
  for (ServerRow& row : expected[Favourites]) row.players = "   ", row.params = "         ";
  EXPECT_EQ(loaded.rows, expected);
  EXPECT_EQ(loaded.selected, (std::array<int, 3>{0, 0, 0}));
}

// The name and address lose their padding, but players and parameters do not: "N=1" comes back
// with 6 trailing spaces to fill its 9 bytes.
TEST(Favourites, PlayersAndParametersKeepTheirTrailingSpaces) {
  testing::TempFolder folder;
  const std::string path = folder.file(kFavouritesFileName);
  writeAll(path, record('F', "A", "h", "2/4", "N=1"));
  BrowserLists lists;
  loadList(lists, Favourites, path);
  ASSERT_EQ(lists.rows[Favourites].size(), 1u);
  EXPECT_EQ(lists.rows[Favourites][0], (ServerRow{"A", "h", "2/4", "N=1      "}));
}

// The 40-character name and address are cut to 32. "10/10" keeps only "10/" at bytes 68 to 70,
// before the ';' at 71. "N=255/H=255" keeps its first 9 bytes, and CRLF follows at 81.
TEST(Favourites, ColumnsAreCutToWhatTheFileHolds) {
  const std::string r = record('I', std::string(40, 'n'), std::string(40, 'a'), "10/10",
                               "N=255/H=255");
  EXPECT_EQ(r.size(), 83u);
  EXPECT_EQ(r.substr(68, 4), "10/;");
  EXPECT_EQ(r.substr(72, 11), "N=255/H=2\r\n");
}

// The second record is cut to 50 of its 83 bytes, so loading keeps only the first.
TEST(Favourites, ShortLastRecordIsSkipped) {
  testing::TempFolder folder;
  const std::string path = folder.file(kFavouritesFileName);
  writeAll(path, record('F', "un", "1.1.1.1") + record('F', "deux", "2.2.2.2").substr(0, 50));
  BrowserLists lists;
  loadList(lists, Favourites, path);
  ASSERT_EQ(lists.rows[Favourites].size(), 1u);
  EXPECT_EQ(lists.rows[Favourites][0].name, "un");
}

// Bytes 2 to 80 become 0x82 to 0xD0, which also overwrites the ';' bytes at 34, 67 and 71. The
// expected columns still sit at fixed offsets, so columns are read by position, not by searching
// for separators. The address stops at the 0 byte at 40 after 5 bytes.
TEST(Favourites, RecordWithNonTextBytesIsShownAsRead) {
  testing::TempFolder folder;
  const std::string path = folder.file(kFavouritesFileName);
  std::string r = record('F', "", "");
  for (std::size_t i = 2; i < 81; ++i) r[i] = static_cast<char>(0x80 + i);  // no spaces, no ';'
  r[40] = '\0';  // a 0 byte ends the address text like any C text
  writeAll(path, r);
  BrowserLists lists;
  loadList(lists, Favourites, path);
  ASSERT_EQ(lists.rows[Favourites].size(), 1u);
  const ServerRow& row = lists.rows[Favourites][0];
  EXPECT_EQ(row.name, r.substr(2, 32));
  EXPECT_EQ(row.address, r.substr(35, 5));
  EXPECT_EQ(row.players, r.substr(68, 3));
  EXPECT_EQ(row.params, r.substr(72, 9));
}

// Loading a missing file empties the list and sets its selection to -1. Afterwards, the record
// with the unknown letter Z belongs to no list, and the N record loads only into LocalNetwork.
TEST(Favourites, MissingFileGivesEmptyListsAndUnknownLettersAreSkipped) {
  testing::TempFolder folder;
  const std::string path = folder.file(kFavouritesFileName);
  BrowserLists lists;
  lists.rows[Favourites] = {{"old", "x", "", ""}};
  loadList(lists, Favourites, path);
  EXPECT_TRUE(lists.rows[Favourites].empty());
  EXPECT_EQ(lists.selected[Favourites], -1);

  std::string other = record('F', "x", "y");
  other[0] = 'Z';
  writeAll(path, other + record('N', "lan", "1.2.3.4"));
  loadList(lists, Favourites, path);
  loadList(lists, LocalNetwork, path);
  EXPECT_TRUE(lists.rows[Favourites].empty());
  EXPECT_EQ(lists.rows[LocalNetwork].size(), 1u);
}

// The folder does not exist, so the file cannot be created and saveLists returns false.
TEST(Favourites, UnwritableFileIsNotWritten) {
  BrowserLists lists;
  EXPECT_FALSE(saveLists(lists, "/nonexistent-folder/Pilezo2.srv"));
}

TEST(Favourites, AddServerSelectsAnAddressAlreadyListed) {
  BrowserLists lists;
  lists.rows[Favourites] = {{"a", "1.1.1.1", "", ""}, {"b", "2.2.2.2", "", ""}};
  addServer(lists, Favourites, "<inconnu>", "2.2.2.2");
  EXPECT_EQ(lists.rows[Favourites].size(), 2u);
  EXPECT_EQ(lists.selected[Favourites], 1);

  addServer(lists, Favourites, "<inconnu>", "2.2.2.2:5002");  // not the same text
  ASSERT_EQ(lists.rows[Favourites].size(), 3u);
  EXPECT_EQ(lists.rows[Favourites][0], (ServerRow{"<inconnu>", "2.2.2.2:5002", "", ""}));
  EXPECT_EQ(lists.selected[Favourites], 0);
}

}  // namespace
}  // namespace pilezo2
