// Any score file gives a table whose names are texts of at most 8 characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/ScoreTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pilezo2;
  ScoreTable table;
  unpackScoreTable(data, size, table);
  for (const ScoreEntry& entry : table.rows) {
    if (std::strlen(entry.name) > 8) std::abort();
  }
  const int row = findInsertionRow(table, size > 4 ? data[0] | data[1] << 8 : 0, size > 2 ? data[2] : 0);
  if (row >= 0) insertScore(table, row, 1, 1, "fuzz");
  return 0;
}
