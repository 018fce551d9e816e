#pragma once
// Readable rows in test failures.
#include <ostream>

#include "net/discovery/ServerRow.h"

namespace pilezo2 {

inline void PrintTo(const ServerRow& row, std::ostream* out) {
  *out << "{\"" << row.name << "\", \"" << row.address << "\", \"" << row.players << "\", \""
       << row.params << "\"}";
}

}  // namespace pilezo2
