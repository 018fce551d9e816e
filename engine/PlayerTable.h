#pragma once
// The table of players: slot 0 is always the local player, also in a solo game.
#include <array>
#include <cstdint>
#include <mutex>

namespace pilezo2 {

inline constexpr int kPlayerSlots = 9;
inline constexpr int kNameBytes = 9;      // 8 characters and the 0 byte
inline constexpr int kAddressBytes = 16;  // dotted IPv4 text and the 0 byte
inline constexpr int kBoardBytes = 25;    // 200 visible cells, one bit each
inline constexpr std::uint8_t kNoWinner = 255;
inline constexpr int kNoConnection = -1;

struct PlayerEntry {
  std::uint8_t id = 0;      // 0 is the server's player
  std::uint8_t target = 0;  // server only: slot that received this player's last rows
  char name[kNameBytes] = {};
  char address[kAddressBytes] = {};
  std::uint32_t score = 0;
  std::uint8_t lines = 0;
  std::uint8_t tetrises = 0;
  std::int32_t ready = 0;
  std::int32_t playing = 0;
  std::int32_t lost = 0;
  std::uint16_t wins = 0;
  std::uint8_t board[kBoardBytes] = {};
  int connection = kNoConnection;  // server only: the client's socket
  std::uint8_t idlePolls = 0;      // server only: empty polls before the Hello
};

struct PlayingCount {
  int count = 0;
  int lastSlot = 0;
};

struct PlayerTable {
  std::array<PlayerEntry, kPlayerSlots> slots{};
  std::uint8_t playerCount = 0;
  std::uint8_t maxPlayers = 0;  // 0 in a solo game
  std::uint8_t lastId = 0;
  std::uint8_t nextTarget = 0;
  std::uint8_t winnerSlot = kNoWinner;
  bool isServer = false;
  // Guards the slots and the values above between network threads. Never held while
  // waiting for another thread or calling into the engine.
  mutable std::mutex lock;

  PlayerEntry& local() { return slots[0]; }
  const PlayerEntry& local() const { return slots[0]; }
  bool networkGame() const { return maxPlayers != 0; }
  // Loops over the players use at least the local slot.
  int slotsInUse() const { return playerCount > 0 ? playerCount : 1; }
};

// First slot 1..playerCount-1 with this id; 0 when none.
int slotOfId(const PlayerTable& table, std::uint8_t id);
PlayingCount countPlaying(const PlayerTable& table);
int countNotReady(const PlayerTable& table);
// Appends or replaces a digit until no slot in use has the name.
void makeNameUnique(const PlayerTable& table, char name[kNameBytes]);
// Next opponent after the slot's target who is playing; -1 when none qualifies.
int pickTarget(const PlayerTable& table, int slot);

}  // namespace pilezo2
