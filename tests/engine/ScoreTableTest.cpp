// The top-ten file, the insertion rule, and the table after a solo game.
#include <cstdio>
#include <cstring>
#include <fstream>

#include "tests/engine/Fakes.h"

namespace pilezo2::test {
namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Starts from the default table and sets score and lines of the first rows in order; the names
// keep their default.
ScoreTable tableOf(std::initializer_list<std::pair<std::uint32_t, std::uint8_t>> rows) {
  ScoreTable table;
  setDefaultScoreTable(table);
  int i = 0;
  for (const auto& [score, lines] : rows) {
    table.rows[i].score = score;
    table.rows[i].lines = lines;
    ++i;
  }
  return table;
}

bool isDefault(const ScoreTable& table) {
  for (const ScoreEntry& e : table.rows) {
    if (e.score != 0 || e.lines != 0 || std::strcmp(e.name, "........") != 0) return false;
  }
  return true;
}

TEST(ScoreFileTest, FirstRunGivesTheDefaultTable) {
  TempFolder folder;
  ScoreTable table;
  // A stale value that loading must overwrite.
  table.rows[3].score = 77;
  loadScoreTable(table, folder.file("Pilezo2.sco"));
  EXPECT_TRUE(isDefault(table));
}

TEST(ScoreFileTest, RoundTripWithCheckByte) {
  TempFolder folder;
  const std::string path = folder.file("Pilezo2.sco");
  ScoreTable table = tableOf({{0x01020304u, 7}, {500, 2}});
  std::snprintf(table.rows[0].name, 9, "%s", "Zo\xe9");
  ASSERT_TRUE(saveScoreTable(table, path));
  const std::string bytes = readAll(path);
  // Ten 16-byte entries plus one check byte.
  ASSERT_EQ(bytes.size(), 161u);
  // The score is stored low byte first, followed by the lines byte.
  EXPECT_EQ(bytes.substr(0, 5), std::string("\x04\x03\x02\x01\x07", 5));
  unsigned sum = 0;
  for (int i = 0; i < 160; ++i) sum += static_cast<unsigned char>(bytes[i]);
  // The check byte is the sum of the first 160 bytes modulo 256.
  EXPECT_EQ(static_cast<unsigned char>(bytes[160]), sum % 256);
  ScoreTable loaded;
  loadScoreTable(loaded, path);
  // Loading gives back exactly the bytes of the table that was saved.
  EXPECT_EQ(std::memcmp(&loaded, &table, sizeof table), 0);
}

TEST(ScoreFileTest, AnyChangedByteGivesTheDefaultTable) {
  TempFolder folder;
  const std::string path = folder.file("Pilezo2.sco");
  ASSERT_TRUE(saveScoreTable(tableOf({{900, 9}, {800, 8}}), path));
  const std::string good = readAll(path);
  // Offsets in the first score, the lines byte, a later entry and the check byte itself; each 0x10
  // flip makes the sum disagree.
  for (std::size_t at : {std::size_t{0}, std::size_t{4}, std::size_t{100}, std::size_t{160}}) {
    std::string bad = good;
    bad[at] = static_cast<char>(bad[at] ^ 0x10);
    writeAll(path, bad);
    ScoreTable loaded;
    loadScoreTable(loaded, path);
    EXPECT_TRUE(isDefault(loaded)) << "byte " << at;
  }
}

TEST(ScoreFileTest, ShortOrEmptyFileGivesTheDefaultTable) {
  TempFolder folder;
  const std::string path = folder.file("Pilezo2.sco");
  ASSERT_TRUE(saveScoreTable(tableOf({{900, 9}}), path));
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{160}}) {
    // Cuts the file to size bytes; 160 leaves out only the check byte.
    writeAll(path, readAll(path).substr(0, size));
    ScoreTable loaded;
    loadScoreTable(loaded, path);
    EXPECT_TRUE(isDefault(loaded)) << size;
    // Writes the good file again for the next cut.
    ASSERT_TRUE(saveScoreTable(tableOf({{900, 9}}), path));
  }
}

TEST(ScoreFileTest, UnendedNameIsCutAfterEightCharacters) {
  std::uint8_t bytes[161] = {};
  // Entry 0's name field is bytes 5 to 15.
  std::memset(bytes + 5, 'x', 11);  // entry 0: a name with no 0 byte in its field
  unsigned sum = 0;
  for (int i = 0; i < 160; ++i) sum += bytes[i];
  // The check byte matches, so only the handling of the name is tested.
  bytes[160] = static_cast<std::uint8_t>(sum);
  ScoreTable table;
  ASSERT_TRUE(unpackScoreTable(bytes, sizeof bytes, table));
  // Only eight of the eleven bytes are kept.
  EXPECT_STREQ(table.rows[0].name, "xxxxxxxx");
}

struct InsertCase {
  std::uint32_t score;
  std::uint8_t lines;
  int row;
};

// A new score goes above the first row it beats, meaning a higher score, or the same score with
// more lines; a full tie ranks below the existing row, and -1 means the score is outside the top
// ten.
TEST(ScoreInsertionTest, RowsAndTies) {
  const ScoreTable table =
      tableOf({{1000, 10}, {900, 9}, {800, 8}, {700, 7}, {600, 6}, {500, 5}, {400, 4}, {300, 3}, {200, 2}, {100, 1}});
  const InsertCase cases[] = {
      {600, 6, 5},   // equal to the fifth on both: goes below it
      {600, 7, 4},   // equal score, more lines: above it
      {600, 5, 5},   // fewer lines: below
      {99, 50, -1},  // below the tenth
      {100, 1, -1},  // ties the tenth: does not make it
      {100, 2, 9},
      {5000, 0, 0},
      {0x80000000u, 0, 0},  // unsigned comparison
  };
  for (const InsertCase& c : cases) {
    EXPECT_EQ(findInsertionRow(table, c.score, c.lines), c.row) << c.score << "/" << int(c.lines);
  }
}

TEST(ScoreInsertionTest, InsertMovesRowsDownAndDropsTheTenth) {
  ScoreTable table =
      tableOf({{1000, 10}, {900, 9}, {800, 8}, {700, 7}, {600, 6}, {500, 5}, {400, 4}, {300, 3}, {200, 2}, {100, 1}});
  std::snprintf(table.rows[4].name, 11, "%s", "LongName");
  // Rows 4 to 8 shift down by one, and row 9's score of 100 is dropped.
  insertScore(table, 4, 650, 3, "Al");
  EXPECT_EQ(table.rows[4].score, 650u);
  EXPECT_STREQ(table.rows[4].name, "Al");
  EXPECT_EQ(table.rows[4].name[3], 'g');  // bytes after the end keep what they held
  EXPECT_EQ(table.rows[5].score, 600u);
  EXPECT_EQ(table.rows[9].score, 200u);
}

class SoloTableTest : public EngineTest {
 protected:
  // Each test starts with the nick Nick and a full ten-row table, saved to game.scoreFile and
  // loaded into game.scores.
  SoloTableTest() {
    std::snprintf(game.settings.nick, sizeof game.settings.nick, "%s", "Nick");
    ScoreTable table = tableOf({{1000, 10}, {900, 9}, {800, 8}, {700, 7}, {600, 6}, {500, 5}, {400, 4}, {300, 3},
                                {200, 2}, {100, 1}});
    saveScoreTable(table, game.scoreFile);
    loadScoreTable(game.scores, game.scoreFile);
  }
};

TEST_F(SoloTableTest, ConfirmedNameIsSavedAndBecomesTheNickWithoutSpaces) {
  window.typed = "A B C";
  game.local().lines = 6;
  // 600 with 6 lines ties row 4 exactly, so it goes in below it at row 5.
  showScoreTable(game, 600);
  EXPECT_EQ(window.nameBoxes, 1);
  EXPECT_EQ(window.lastRow, 5);
  EXPECT_STREQ(game.scores.rows[5].name, "A B C");
  // The nick takes the typed name with its spaces removed.
  EXPECT_STREQ(game.settings.nick, "ABC");
  ScoreTable saved;
  loadScoreTable(saved, game.scoreFile);
  EXPECT_EQ(saved.rows[5].score, 600u);
  EXPECT_STREQ(saved.rows[5].name, "A B C");
  EXPECT_GE(view.scoreTableDraws, 2);
}

TEST_F(SoloTableTest, CancelDropsTheNewEntry) {
  window.confirm = false;
  // 5000 would take row 0; cancelling keeps both the table and the nick.
  showScoreTable(game, 5000);
  EXPECT_EQ(window.nameBoxes, 1);
  EXPECT_EQ(game.scores.rows[0].score, 1000u);
  EXPECT_STREQ(game.settings.nick, "Nick");
}

TEST_F(SoloTableTest, NoBoxForZeroOrTooLowScores) {
  showScoreTable(game, 0);
  showScoreTable(game, 50);
  EXPECT_EQ(window.nameBoxes, 0);
  EXPECT_EQ(game.scores.rows[9].score, 100u);
  // The table is still drawn once for each call.
  EXPECT_EQ(view.scoreTableDraws, 2);
}

TEST_F(SoloTableTest, NetworkGameListsThePlayersWins) {
  // A nonzero maxPlayers makes this a network game, which lists the players instead of the saved
  // scores.
  game.players.maxPlayers = 4;
  game.players.playerCount = 2;
  std::snprintf(game.players.slots[0].name, 9, "%s", "Anne");
  std::snprintf(game.players.slots[1].name, 9, "%s", "Bruno");
  game.players.slots[1].wins = 3;
  game.players.slots[1].lines = 12;
  showScoreTable(game, 999);
  EXPECT_EQ(window.nameBoxes, 0);
  EXPECT_STREQ(game.scores.rows[0].name, "Anne");
  // In that list, score holds the player's wins and lines holds the player's lines.
  EXPECT_EQ(game.scores.rows[1].score, 3u);
  EXPECT_EQ(game.scores.rows[1].lines, 12);
  EXPECT_EQ(game.scores.rows[2].name[0], '\0');  // no dots in the players' list
}

}  // namespace
}  // namespace pilezo2::test
