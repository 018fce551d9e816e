#pragma once
// One builder per message of the game protocol, and readers for those whose body has
// more than an ID and a byte. Builders take plain values; the session fills them in
// from the player table.
#include <cstdint>

#include "net/Protocol.h"

namespace pilezo2::net {

struct PlayerRecord {
  std::uint8_t id = 0;
  char name[kNameBytes] = {};
  std::uint8_t flags = 0;  // ready, playing, lost only
  std::uint8_t lines = 0;
  std::uint16_t wins = 0;
  std::uint8_t board[kBoardBytes] = {};
};

inline constexpr int kMaxRecords = kPlayerSlots - 1;

struct WelcomeMessage {
  std::uint8_t id = 0;
  char name[kNameBytes] = {};
  char gameName[kGameNameChars + 1] = {};
  std::uint8_t maxPlayers = 0;
  std::uint8_t playerCount = 0;
  PlayerRecord records[kMaxRecords];
  int recordCount = 0;  // complete records found in the body
};

struct NamedIdMessage {  // Joined, Rename, Chat, Kick: an ID and a text
  std::uint8_t id = 0;
  char text[kChatChars + 1] = {};
};

BodyWriter buildHello(const char* name);
BodyWriter buildWelcome(std::uint8_t id, const char* name, const char* gameName,
                        std::uint8_t maxPlayers, const PlayerRecord* records, int recordCount);
BodyWriter buildJoinCode(JoinCode code);  // Full and Banned
BodyWriter buildJoined(std::uint8_t id, const char* name);
BodyWriter buildStatus(std::uint8_t id, std::uint8_t flags);
BodyWriter buildBoard(std::uint8_t id, std::uint8_t flags, const std::uint8_t board[kBoardBytes]);
BodyWriter buildStart(std::uint8_t level, std::uint8_t height, std::uint32_t seed);
BodyWriter buildIdOnly(MessageType type, std::uint8_t id);  // Winner, Left, NextTarget
BodyWriter buildChat(std::uint8_t id, const char* text);
BodyWriter buildRename(std::uint8_t id, const char* name);
BodyWriter buildKick(std::uint8_t id, const char* message);
BodyWriter buildPause(std::uint8_t id, bool started);

// Readers start after the type byte (and after the join code for Join replies).
WelcomeMessage readWelcome(BodyReader& reader);
NamedIdMessage readNamedId(BodyReader& reader, std::size_t maxChars);

// Length prefix and body in one buffer, so a frame always goes out in a single send.
struct Frame {
  std::uint8_t bytes[kLengthBytes + kBodyCapacity] = {};
  std::size_t size = 0;
};
Frame frameOf(const std::uint8_t* body, std::size_t size);
inline Frame frameOf(const BodyWriter& body) { return frameOf(body.bytes.data(), body.size); }

}  // namespace pilezo2::net
