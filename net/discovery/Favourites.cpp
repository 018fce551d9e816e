/*
 * Reads and writes the favourites file as fixed 83-byte records. Each record is a list letter,
 * then the name, address, players and params fields, each followed by ';', space-padded and ended
 * by CR LF. Loading walks the whole file in record steps and keeps only the records carrying the
 * list's letter. Saving writes every list into one temporary file and renames it over the target.
 * addServer changes a list only in memory; nothing reaches the disk until saveLists.
 */
#include "net/discovery/Favourites.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace pilezo2 {
namespace {

// These offsets leave 32 bytes for the name (2 to 33), 32 for the address, 3 for players and 9 for
// params. Bytes 81 and 82 hold CR LF, so 81 + 2 = 83.
constexpr std::size_t kNameAt = 2;
constexpr std::size_t kAddressAt = 35;
constexpr std::size_t kPlayersAt = 68;
constexpr std::size_t kParamsAt = 72;
constexpr std::size_t kSeparators[] = {1, 34, 67, 71};
constexpr std::size_t kLineEndAt = 81;

// A field as a C text would hold it: up to its first 0 byte.
std::string fieldText(const std::uint8_t* record, std::size_t at, std::size_t length) {
  const char* start = reinterpret_cast<const char*>(record + at);
  return std::string(start, strnlen(start, length));
}

std::string withoutTrailingSpaces(std::string text) {
  // For an all-space text, find_last_not_of gives npos, and npos + 1 wraps to 0, so everything is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

void putField(std::uint8_t* record, std::size_t at, const std::string& text,
              std::size_t room) {
  // A longer text is cut to room. A shorter one leaves the spaces that memset put there.
  std::memcpy(record + at, text.data(), std::min(text.size(), room));
}

}  // namespace

void writeFavouriteRecord(int list, const ServerRow& row,
                          std::uint8_t record[kFavouriteRecordBytes]) {
  std::memset(record, ' ', kFavouriteRecordBytes);
  // list indexes kListLetters, so it must be 0, 1 or 2.
  record[0] = static_cast<std::uint8_t>(kListLetters[list]);
  for (std::size_t at : kSeparators) record[at] = ';';
  putField(record, kNameAt, row.name, kRowNameChars);
  putField(record, kAddressAt, row.address, kRowAddressChars);
  putField(record, kPlayersAt, row.players, kRowPlayersChars);
  putField(record, kParamsAt, row.params, kRowParamsChars);
  record[kLineEndAt] = '\r';
  record[kLineEndAt + 1] = '\n';
}

std::vector<ServerRow> readFavouriteRows(const std::uint8_t* data, std::size_t size, int list) {
  std::vector<ServerRow> rows;
  // With 170 bytes, the records at 0 and 83 are read and the last 4 bytes are ignored.
  for (std::size_t at = 0; at + kFavouriteRecordBytes <= size; at += kFavouriteRecordBytes) {
    const std::uint8_t* record = data + at;
    if (record[0] != static_cast<std::uint8_t>(kListLetters[list])) continue;
    // Only the name and address lose their padding; players and params keep their trailing spaces.
    rows.push_back(ServerRow{
        withoutTrailingSpaces(fieldText(record, kNameAt, kRowNameChars)),
        withoutTrailingSpaces(fieldText(record, kAddressAt, kRowAddressChars)),
        fieldText(record, kPlayersAt, kRowPlayersChars),
        fieldText(record, kParamsAt, kRowParamsChars)});
  }
  return rows;
}

void loadList(BrowserLists& lists, int list, const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<std::uint8_t> bytes;
  // A file that cannot be opened leaves bytes empty, so the read loop below never runs.
  if (file) bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  // at() throws std::out_of_range for a bad list index before the list or its selection is
  // changed.
  lists.rows.at(list) = readFavouriteRows(bytes.data(), bytes.size(), list);
  lists.selected[list] = lists.rows[list].empty() ? -1 : 0;
}

bool saveLists(const BrowserLists& lists, const std::string& path) {
  const std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return false;
  bool written = true;
  std::uint8_t record[kFavouriteRecordBytes];
  for (int list = 0; list < kBrowserLists; ++list) {
    for (const ServerRow& row : lists.rows[list]) {
      writeFavouriteRecord(list, row, record);
      // After the first failed write, && skips the remaining fwrite calls.
      written = written && std::fwrite(record, 1, sizeof record, file) == sizeof record;
    }
  }
  // fclose runs even after a failed write, and its own failure counts too, since buffered bytes
  // are flushed there.
  written = (std::fclose(file) == 0) && written;
  if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    // On any failure the temporary file is removed and the target keeps its old contents.
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

void addServer(BrowserLists& lists, int list, const std::string& name,
               const std::string& address) {
  auto& rows = lists.rows.at(list);
  // When several rows share the address, the last one in the list is selected.
  for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i) {
    if (rows[i].address == address) {
      lists.selected[list] = i;
      return;
    }
  }
  // The new row goes to index 0 and pushes every other row down one place.
  rows.insert(rows.begin(), ServerRow{name, address, "", ""});
  lists.selected[list] = 0;
}

}  // namespace pilezo2
