#include "net/StatusPage.h"

#include <algorithm>
#include <cstdio>

namespace pilezo2::net {

namespace {
constexpr const char* kPageStart =
    "<html><center><font size=4><b>Pilezo 2 web view</b></font><br/><br/><table border=1>";
constexpr const char* kRowFormat = "<tr><td width=100>%s</td><td width=40 align=right>%d</td></tr>";
constexpr const char* kPageEnd = "</table></center></html>\r\n";
// The names keep their Windows-1252 bytes; a browser left to guess would show Latin-1
// or UTF-8 replacement marks for the accented ones.
constexpr const char* kHeaderFormat =
    "HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=windows-1252\r\nContent-Length: %ld\r\n\r\n";
// A row with the longest escaped name (8 x "&quot;") and a 5-digit count fits easily.
constexpr int kRowBytes = 160;
}  // namespace

std::string escapeHtml(const char* text) {
  std::string out;
  for (const char* p = text; *p != '\0'; ++p) {
    switch (*p) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += *p;
    }
  }
  return out;
}

std::string buildStatusPage(const PlayerTable& table) {
  std::string page = kPageStart;
  const int inUse = std::min<int>(table.playerCount, kPlayerSlots);
  for (int slot = 0; slot < inUse; ++slot) {
    const PlayerEntry& entry = table.slots[slot];
    char name[kNameBytes];
    std::copy(entry.name, entry.name + kNameBytes, name);
    name[kNameBytes - 1] = '\0';
    if (name[0] == '\0') continue;
    char row[kRowBytes];
    std::snprintf(row, sizeof row, kRowFormat, escapeHtml(name).c_str(), static_cast<int>(entry.wins));
    page += row;
  }
  page += kPageEnd;
  return page;
}

std::string buildStatusHeader(std::size_t pageBytes) {
  char header[128];
  std::snprintf(header, sizeof header, kHeaderFormat, static_cast<long>(pageBytes));
  return header;
}

}  // namespace pilezo2::net
