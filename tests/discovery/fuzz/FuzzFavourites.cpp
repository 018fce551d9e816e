// Any bytes as the favourites file: every list read, saved records rebuilt.
#include <cstddef>
#include <cstdint>

#include "net/discovery/Favourites.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (int list = 0; list < pilezo2::kBrowserLists; ++list) {
    for (const pilezo2::ServerRow& row : pilezo2::readFavouriteRows(data, size, list)) {
      std::uint8_t record[pilezo2::kFavouriteRecordBytes];
      pilezo2::writeFavouriteRecord(list, row, record);
      if (record[81] != '\r' || record[82] != '\n') __builtin_trap();
    }
  }
  return 0;
}
