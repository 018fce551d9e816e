#pragma once
// The favourites file: the three browser lists as 83-byte space-padded text records,
// list letter F, N or I first, in the working folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "net/discovery/ServerRow.h"

namespace pilezo2 {

inline constexpr const char* kFavouritesFileName = "Pilezo2.srv";
inline constexpr std::size_t kFavouriteRecordBytes = 83;
inline constexpr char kListLetters[kBrowserLists] = {'F', 'N', 'I'};

// The record of one row of a list, exactly as the file holds it.
void writeFavouriteRecord(int list, const ServerRow& row,
                          std::uint8_t record[kFavouriteRecordBytes]);
// The rows of one list from a whole file's bytes; a short last record is skipped.
std::vector<ServerRow> readFavouriteRows(const std::uint8_t* data, std::size_t size, int list);

// Empties the list and fills it from the file (missing file: empty); selects the first row.
void loadList(BrowserLists& lists, int list, const std::string& path = kFavouritesFileName);
// Writes every list, F then N then I, to a temporary file renamed over the target, so a
// crash never leaves half a file. False when nothing could be written.
bool saveLists(const BrowserLists& lists, const std::string& path = kFavouritesFileName);
// Selects the row with exactly this address, searching from the last; otherwise inserts
// one at the top with the name and address and selects it.
void addServer(BrowserLists& lists, int list, const std::string& name,
               const std::string& address);

}  // namespace pilezo2
