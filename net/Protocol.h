#pragma once
// Frame layout of the game protocol: a 16-bit little-endian length, then the body,
// whose first byte is the message type. Bodies are built and read through the two
// cursors below, which never step outside their buffer whatever the bytes say.
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/PlayerTable.h"
#include "engine/Well.h"

namespace pilezo2::net {

enum class MessageType : std::uint8_t {
  Join = 0,
  Status = 1,
  Board = 2,
  Start = 3,
  Winner = 4,
  Left = 5,
  Chat = 6,
  Rename = 7,
  Kick = 8,
  Pause = 9,
  NextTarget = 10,
};
inline constexpr std::uint8_t kFirstClosingType = 11;  // 11..127 close a client's connection
inline constexpr std::uint8_t kLastClosingType = 127;

enum class JoinCode : std::uint8_t { Welcome = 0, Full = 1, Banned = 2, Joined = 3 };

inline constexpr int kLengthBytes = 2;
inline constexpr int kServerBodyMax = 299;   // longer bodies close a client's connection
inline constexpr int kClientBodyMax = 510;   // a client's body buffer
inline constexpr std::uint16_t kHttpLength = 0x4547;  // "GE" of an HTTP GET, read as a length
inline constexpr int kBodyCapacity = 512;

inline constexpr int kNameChars = kNameBytes - 1;  // 8
inline constexpr int kGameNameChars = 32;
inline constexpr int kChatChars = 128;
inline constexpr int kKickChars = 64;

// flags byte of Status, Board and the Welcome records.
inline constexpr std::uint8_t kRowsMask = 0x07;
inline constexpr std::uint8_t kFlagReady = 0x08;
inline constexpr std::uint8_t kFlagPlaying = 0x10;
inline constexpr std::uint8_t kFlagLost = 0x20;
inline constexpr std::uint8_t kFlagRowsForYou = 0x40;
inline constexpr std::uint8_t kStateMask = kFlagReady | kFlagPlaying | kFlagLost;
inline constexpr int kMaxRowsPerBatch = 4;

std::uint8_t packFlags(const PlayerEntry& entry, int rowsCleared);
void applyStateFlags(PlayerEntry& entry, std::uint8_t flags);
// The 20 visible rows, 10 columns each, one bit per occupied cell, bit 0 first.
void packBoard(const Well& well, std::uint8_t board[kBoardBytes]);

// A message body under construction; writes beyond the capacity are dropped, and
// `overflowed` tells so (no builder of this game comes near it).
struct BodyWriter {
  std::array<std::uint8_t, kBodyCapacity> bytes{};
  std::size_t size = 0;
  bool overflowed = false;

  void put8(std::uint8_t value);
  void put16(std::uint16_t value);
  void put32(std::uint32_t value);
  void putBytes(const std::uint8_t* data, std::size_t count);
  // Up to maxChars characters of `text`, then the ending 0 byte.
  void putText(const char* text, std::size_t maxChars);
};

// Reads a received body. A field that runs past the end reads as zeros and clears `ok`.
struct BodyReader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t position = 0;
  bool ok = true;

  BodyReader(const std::uint8_t* bytes, std::size_t count) : data(bytes), size(count) {}
  std::size_t remaining() const { return size - position; }
  std::uint8_t get8();
  std::uint16_t get16();
  std::uint32_t get32();
  void getBytes(std::uint8_t* out, std::size_t count);
  // Copies at most maxChars characters into out (capacity maxChars + 1) and always ends
  // it; the rest of a longer text is skipped. A text without its 0 byte ends with the body.
  void getText(char* out, std::size_t maxChars);
};

}  // namespace pilezo2::net
