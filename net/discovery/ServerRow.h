#pragma once
// One row of the server browser: four texts in Windows-1252, as the list views show them
// and the favourites file stores them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "net/discovery/Datagrams.h"

namespace pilezo2 {

enum BrowserList : int { Favourites = 0, LocalNetwork = 1, Internet = 2 };
inline constexpr int kBrowserLists = 3;

// What each column keeps when a list is saved.
inline constexpr std::size_t kRowNameChars = 32;
inline constexpr std::size_t kRowAddressChars = 32;
inline constexpr std::size_t kRowPlayersChars = 3;
inline constexpr std::size_t kRowParamsChars = 9;

struct ServerRow {
  std::string name;     // column 0 "Nom"
  std::string address;  // column 1 "Adresse": host or host:port
  std::string players;  // column 2 "Joueurs": "%d/%d"
  std::string params;   // column 3 "Param\xe8tres": "N=%02d/H=%02d"

  bool operator==(const ServerRow&) const = default;
};

// The three lists and the selected row of each (-1: none). The dialog shows them; the
// receive thread's rows reach them through the window thread.
struct BrowserLists {
  std::array<std::vector<ServerRow>, kBrowserLists> rows;
  std::array<int, kBrowserLists> selected{-1, -1, -1};
};

// The row texts for a game answered from `dottedAddress` (the sender, or the
// directory's address bytes).
ServerRow rowFromGame(const GameSummary& game, const char* dottedAddress);
std::string playersText(const GameSummary& game);
std::string paramsText(const GameSummary& game);

// Appends a row; the list's first row is selected.
void appendRow(BrowserLists& lists, int list, const ServerRow& row);

}  // namespace pilezo2
