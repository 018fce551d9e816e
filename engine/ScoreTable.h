#pragma once
// The top ten of solo play, and the players' list of a network game in the same rows.
#include <array>
#include <cstdint>
#include <string>

namespace pilezo2 {

inline constexpr int kScoreRows = 10;
inline constexpr int kScoreEntryBytes = 16;
inline constexpr int kScoreFileBytes = kScoreRows * kScoreEntryBytes + 1;  // + check byte
inline constexpr const char* kScoreFileName = "Pilezo2.sco";

// Same 16 bytes in memory and in the file: score (LE), lines, name with its 0 byte.
struct ScoreEntry {
  std::uint32_t score = 0;
  std::uint8_t lines = 0;
  char name[11] = {};
};
static_assert(sizeof(ScoreEntry) == kScoreEntryBytes);

struct ScoreTable {
  std::array<ScoreEntry, kScoreRows> rows{};
};

void setDefaultScoreTable(ScoreTable& table);
std::array<std::uint8_t, kScoreFileBytes - 1> packScoreTable(const ScoreTable& table);
// False (and the default table) when the bytes are short or the check byte is wrong.
bool unpackScoreTable(const std::uint8_t* bytes, std::size_t size, ScoreTable& table);
void loadScoreTable(ScoreTable& table, const std::string& path = kScoreFileName);
bool saveScoreTable(const ScoreTable& table, const std::string& path = kScoreFileName);
// Row where a solo score goes in, or -1 when it does not make the table.
int findInsertionRow(const ScoreTable& table, std::uint32_t score, std::uint8_t lines);
// Writes at most 8 characters and their end; the bytes after the end keep what they held.
void setScoreName(ScoreEntry& entry, const char* name);
void insertScore(ScoreTable& table, int row, std::uint32_t score, std::uint8_t lines, const char* name);

}  // namespace pilezo2
