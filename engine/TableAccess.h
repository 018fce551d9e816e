#pragma once
// Short reads and writes of the player table under its lock. The engine never holds the
// table lock while it calls a port, so a port that takes it cannot deadlock with us.
#include <mutex>

#include "engine/Game.h"

namespace pilezo2 {

template <class Operation>
auto withTable(Game& game, Operation operation) {
  std::lock_guard<std::mutex> hold(game.players.lock);
  return operation(game.players);
}

inline bool localPlaying(Game& game) {
  return withTable(game, [](PlayerTable& t) { return t.local().playing != 0; });
}

inline bool isNetworkGame(Game& game) {
  return withTable(game, [](PlayerTable& t) { return t.maxPlayers != 0; });
}

inline std::uint32_t localScore(Game& game) {
  return withTable(game, [](PlayerTable& t) { return t.local().score; });
}

}  // namespace pilezo2
