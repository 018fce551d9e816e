#pragma once
// Byte layouts of the UDP datagrams that find games: the LAN query and its answer, the
// directory registration, the list request and the directory's entries. Integers are
// little-endian, texts are Windows-1252 and ended by one 0 byte. Every reader refuses a
// datagram it cannot read whole instead of reading past its end.
#include <cstddef>
#include <cstdint>

namespace pilezo2 {

inline constexpr std::uint16_t kDiscoveryPort = 5002;
// Nothing this system sends is longer; anything longer is not one of ours.
inline constexpr std::size_t kMaxDatagram = 512;
inline constexpr std::size_t kGameNameChars = 32;
inline constexpr std::size_t kHostIpChars = 31;

inline constexpr std::uint8_t kQueryByte = 0;
inline constexpr std::uint8_t kRegisterByte = 0;
inline constexpr std::uint8_t kUnregisterByte = 1;
inline constexpr std::uint8_t kListRequestByte = 2;
inline constexpr std::uint8_t kDirectoryEntryByte = 2;

// N, port, name's 0 byte and the four counts: L + 8 bytes in all.
inline constexpr std::size_t kGameInfoFixedBytes = 8;
inline constexpr std::size_t kMaxGameInfoBytes = kGameInfoFixedBytes + kGameNameChars;
// Opcode, HostIP, port, name and counts.
inline constexpr std::size_t kMaxRegistrationBytes = 1 + kHostIpChars + 1 + 2 + kGameNameChars + 1 + 4;
// Tag, address, port, name's 0 byte and the four counts.
inline constexpr std::size_t kDirectoryEntryFixedBytes = 12;
inline constexpr std::size_t kMaxDirectoryEntryBytes = kDirectoryEntryFixedBytes + kGameNameChars;

// What a server tells about its game.
struct GameSummary {
  char name[kGameNameChars + 1] = {};
  std::uint16_t port = kDiscoveryPort;  // TCP game port
  std::uint8_t level = 0;
  std::uint8_t height = 0;
  std::uint8_t players = 0;
  std::uint8_t maxPlayers = 0;
};

struct Registration {
  bool registering = true;
  char hostIp[kHostIpChars + 1] = {};
  GameSummary game;  // only the port when unregistering
};

struct DirectoryEntry {
  std::uint8_t address[4] = {};  // IPv4, network byte order
  GameSummary game;
};

// A datagram whose first byte is 0 is a query for a server.
bool isQuery(const std::uint8_t* data, std::size_t size);
bool isListRequest(const std::uint8_t* data, std::size_t size);

// Builders return the number of bytes written into out, which has room for the maximum
// of the layout. A name longer than 32 characters is cut.
std::size_t buildGameInfo(const GameSummary& game, std::uint8_t out[kMaxGameInfoBytes]);
std::size_t buildRegistration(const Registration& reg, std::uint8_t out[kMaxRegistrationBytes]);
std::size_t buildDirectoryEntry(const DirectoryEntry& entry,
                                std::uint8_t out[kMaxDirectoryEntryBytes]);

bool readGameInfo(const std::uint8_t* data, std::size_t size, GameSummary& game);
bool readRegistration(const std::uint8_t* data, std::size_t size, Registration& reg);
bool readDirectoryEntry(const std::uint8_t* data, std::size_t size, DirectoryEntry& entry);

}  // namespace pilezo2
