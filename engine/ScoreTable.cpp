// The top-ten file: 160 bytes of table, then their sum modulo 256.
#include "engine/ScoreTable.h"

#include <cstring>

#include "base/files/ReplaceFile.h"

namespace pilezo2 {

namespace {
constexpr int kTableBytes = kScoreRows * kScoreEntryBytes;
constexpr const char* kDefaultName = "........";
constexpr int kNameField = 11;
constexpr int kNameChars = 8;

std::uint8_t checkByte(const std::uint8_t* bytes) {
  unsigned sum = 0;
  for (int i = 0; i < kTableBytes; ++i) sum += bytes[i];
  return static_cast<std::uint8_t>(sum);
}
}  // namespace

void setDefaultScoreTable(ScoreTable& table) {
  for (ScoreEntry& entry : table.rows) {
    entry = ScoreEntry{};
    std::memcpy(entry.name, kDefaultName, kNameChars);
  }
}

std::array<std::uint8_t, kScoreFileBytes - 1> packScoreTable(const ScoreTable& table) {
  std::array<std::uint8_t, kTableBytes> bytes{};
  for (int i = 0; i < kScoreRows; ++i) {
    const ScoreEntry& entry = table.rows[i];
    std::uint8_t* out = &bytes[i * kScoreEntryBytes];
    for (int b = 0; b < 4; ++b) out[b] = static_cast<std::uint8_t>(entry.score >> (8 * b));
    out[4] = entry.lines;
    std::memcpy(out + 5, entry.name, kNameField);
  }
  return bytes;
}

bool unpackScoreTable(const std::uint8_t* bytes, std::size_t size, ScoreTable& table) {
  setDefaultScoreTable(table);
  if (bytes == nullptr || size < static_cast<std::size_t>(kScoreFileBytes)) return false;
  if (checkByte(bytes) != bytes[kTableBytes]) return false;
  for (int i = 0; i < kScoreRows; ++i) {
    const std::uint8_t* in = &bytes[i * kScoreEntryBytes];
    ScoreEntry& entry = table.rows[i];
    entry.score = static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
                  static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
    entry.lines = in[4];
    std::memcpy(entry.name, in + 5, kNameField);
    // A file edited by hand may hold a name with no end inside its field; the table is
    // drawn as text, so such a name ends after its eighth character.
    if (std::memchr(entry.name, 0, kNameChars + 1) == nullptr) entry.name[kNameChars] = '\0';
  }
  return true;
}

void loadScoreTable(ScoreTable& table, const std::string& path) {
  const std::string content = readFilePrefix(path, kScoreFileBytes);
  unpackScoreTable(reinterpret_cast<const std::uint8_t*>(content.data()), content.size(), table);
}

bool saveScoreTable(const ScoreTable& table, const std::string& path) {
  std::uint8_t file[kScoreFileBytes];
  const auto bytes = packScoreTable(table);
  std::memcpy(file, bytes.data(), kTableBytes);
  file[kTableBytes] = checkByte(file);
  return replaceFile(path, file, sizeof file);
}

// Scores compare unsigned; on equal scores more lines rank higher, and a new entry that
// ties both goes below the old one.
int findInsertionRow(const ScoreTable& table, std::uint32_t score, std::uint8_t lines) {
  for (int i = 0; i < kScoreRows; ++i) {
    const ScoreEntry& entry = table.rows[i];
    if (entry.score < score || (entry.score == score && entry.lines < lines)) return i;
  }
  return -1;
}

void insertScore(ScoreTable& table, int row, std::uint32_t score, std::uint8_t lines, const char* name) {
  if (row < 0 || row >= kScoreRows) return;
  for (int i = kScoreRows - 1; i > row; --i) table.rows[i] = table.rows[i - 1];
  ScoreEntry& entry = table.rows[row];
  entry.score = score;
  entry.lines = lines;
  setScoreName(entry, name);
}

void setScoreName(ScoreEntry& entry, const char* name) {
  const std::size_t length = strnlen(name, kNameChars);
  std::memcpy(entry.name, name, length);
  entry.name[length] = '\0';
}

}  // namespace pilezo2
