#pragma once
// Shared by the two fuzz targets: a quiet copy of the game, and the input cut into
// pieces of a size the input itself chooses, so frames arrive split in every way.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/Game.h"
#include "net/NetSession.h"
#include "tests/support/QuietGame.h"

namespace pilezo2::net::fuzz {

inline void quietGame(Game& game) {
  pilezo2::testing::quietGame(game);
  game.stopPollMs = 0;
  std::strcpy(game.settings.netName, "Fuzz");
}

inline void resetTable(Game& game, bool server) {
  PlayerTable& t = game.players;
  std::lock_guard<std::mutex> hold(t.lock);
  for (PlayerEntry& entry : t.slots) entry = PlayerEntry{};
  std::strcpy(t.local().name, "Local");
  t.isServer = server;
  t.maxPlayers = server ? 8 : 1;
  t.playerCount = server ? 1 : 0;
  t.nextTarget = 0;
  t.winnerSlot = kNoWinner;
  game.countdown = 0;
  game.pendingRows = 0;
}

// Feeds the bytes into `peer` piece by piece and calls `serve` after each piece, until
// it returns false or the input ends. The first byte sets the piece size, from one byte
// (every split of a frame) to the whole input. What the other side writes back is read
// away once every kDrainEvery bytes fed: a few hundred bytes of input cannot provoke
// replies enough to fill a socket buffer, and a read per piece cost a third of the run.
template <class Serve>
void feed(int peer, const std::uint8_t* data, std::size_t size, Serve serve) {
  constexpr std::size_t kDrainEvery = 256;
  if (size == 0) return;
  const std::size_t piece = std::size_t{1} << (data[0] % 12);
  std::uint8_t drain[16384];
  std::size_t sinceDrain = 0;
  for (std::size_t at = 1; at < size; at += piece) {
    const std::size_t count = std::min(piece, size - at);
    if (send(peer, data + at, count, MSG_NOSIGNAL | MSG_DONTWAIT) < 0) return;
    if (!serve()) return;
    sinceDrain += count;
    if (sinceDrain < kDrainEvery) continue;
    sinceDrain = 0;
    while (recv(peer, drain, sizeof drain, MSG_DONTWAIT) > 0) {
    }
  }
}

}  // namespace pilezo2::net::fuzz
