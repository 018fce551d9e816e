/*
 * Builds the four row texts from a game summary and adds rows to the browser's lists.
 */
#include "net/discovery/ServerRow.h"

#include <cstdio>

namespace pilezo2 {

std::string playersText(const GameSummary& game) {
  char text[16];
  std::snprintf(text, sizeof text, "%d/%d", game.players, game.maxPlayers);
  return text;
}

std::string paramsText(const GameSummary& game) {
  char text[16];
  std::snprintf(text, sizeof text, "N=%02d/H=%02d", game.level, game.height);
  return text;
}

ServerRow rowFromGame(const GameSummary& game, const char* dottedAddress) {
  char address[32];
  std::snprintf(address, sizeof address, "%s:%u", dottedAddress, unsigned{game.port});
  return ServerRow{game.name, address, playersText(game), paramsText(game)};
}

void appendRow(BrowserLists& lists, int list, const ServerRow& row) {
  auto& rows = lists.rows.at(list);
  rows.push_back(row);
  // Only the first row of a list gets selected; at() throws for a list outside 0 to 2.
  if (rows.size() == 1) lists.selected[list] = 0;
}

}  // namespace pilezo2
