/*
 * Encodes and decodes the discovery datagrams. Builders use Writer, which appends bytes,
 * little-endian words and 0-ended texts to a caller buffer sized for the layout's maximum. Readers
 * use Cursor, which clears ok at the first read past the end or at a bad text, and returns zeros
 * from then on. Each reader therefore checks ok once, after all its reads. It parses into a local
 * copy and writes the caller's output only on success, so a refused datagram leaves that output
 * untouched. The four counts share one helper in each direction, so every layout keeps them in the
 * same order.
 */
#include "net/discovery/Datagrams.h"

#include <cstring>

namespace pilezo2 {
namespace {

// Walks a received datagram; every read checks the bytes that are left first.
struct Cursor {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  // Once false it stays false: every later byte() returns 0 and text() does nothing.
  bool ok = true;

  std::uint8_t byte() {
    if (!ok || at >= size) {
      ok = false;
      return 0;
    }
    return data[at++];
  }
  std::uint16_t word() {
    const std::uint8_t low = byte();
    const std::uint8_t high = byte();
    // Low byte first: the bytes 0x34 then 0x12 give 0x1234.
    return static_cast<std::uint16_t>(low | (high << 8));
  }
  // A text must end with its 0 byte inside the datagram and fit its buffer.
  void text(char* out, std::size_t maxChars) {
    if (!ok) return;
    // Searches only the size - at bytes that remain, so a text without its 0 byte before the end
    // is refused rather than read past it.
    const void* end = std::memchr(data + at, 0, size - at);
    if (end == nullptr) {
      ok = false;
      return;
    }
    const std::size_t length = static_cast<const std::uint8_t*>(end) - (data + at);
    // A length equal to maxChars is accepted, so out needs maxChars + 1 bytes; the name and host
    // arrays are declared that way.
    if (length > maxChars) {
      ok = false;
      return;
    }
    std::memcpy(out, data + at, length);
    out[length] = '\0';
    // Steps past the 0 byte as well.
    at += length + 1;
  }
};

struct Writer {
  std::uint8_t* out;
  std::size_t at = 0;

  // Writer checks nothing, so out must already have room for the whole layout.
  void byte(std::uint8_t value) { out[at++] = value; }
  void word(std::uint16_t value) {
    byte(static_cast<std::uint8_t>(value & 0xFF));
    byte(static_cast<std::uint8_t>(value >> 8));
  }
  std::size_t text(const char* value, std::size_t maxChars) {
    // strnlen caps the copy: a 40-character name writes its first 32 characters and then the 0
    // byte.
    const std::size_t length = strnlen(value, maxChars);
    std::memcpy(out + at, value, length);
    at += length;
    byte(0);
    return length;
  }
};

void writeCounts(Writer& w, const GameSummary& game) {
  w.byte(game.level);
  w.byte(game.height);
  w.byte(game.players);
  w.byte(game.maxPlayers);
}

void readCounts(Cursor& c, GameSummary& game) {
  game.level = c.byte();
  game.height = c.byte();
  game.players = c.byte();
  game.maxPlayers = c.byte();
}

bool fitsDatagram(const std::uint8_t* data, std::size_t size) {
  return data != nullptr && size > 0 && size <= kMaxDatagram;
}

}  // namespace

bool isQuery(const std::uint8_t* data, std::size_t size) {
  return fitsDatagram(data, size) && data[0] == kQueryByte;
}

bool isListRequest(const std::uint8_t* data, std::size_t size) {
  return fitsDatagram(data, size) && data[0] == kListRequestByte;
}

std::size_t buildGameInfo(const GameSummary& game, std::uint8_t out[kMaxGameInfoBytes]) {
  Writer w{out};
  w.byte(0);  // N, known once the name is written
  w.word(game.port);
  const std::size_t nameLength = w.text(game.name, kGameNameChars);
  writeCounts(w, game);
  // N counts the bytes after itself. For the name "Abc": port 2 + name 3 + 0 byte 1 + counts 4 =
  // 10, which is 3 + 8 - 1. The whole datagram is then 11 bytes.
  out[0] = static_cast<std::uint8_t>(nameLength + kGameInfoFixedBytes - 1);
  return w.at;
}

std::size_t buildRegistration(const Registration& reg,
                              std::uint8_t out[kMaxRegistrationBytes]) {
  Writer w{out};
  // Unlike GameInfo, a registration has no size byte; the opcode comes first.
  w.byte(reg.registering ? kRegisterByte : kUnregisterByte);
  w.text(reg.hostIp, kHostIpChars);
  w.word(reg.game.port);
  // An unregistration ends after the port.
  if (reg.registering) {
    w.text(reg.game.name, kGameNameChars);
    writeCounts(w, reg.game);
  }
  return w.at;
}

std::size_t buildDirectoryEntry(const DirectoryEntry& entry,
                                std::uint8_t out[kMaxDirectoryEntryBytes]) {
  Writer w{out};
  w.byte(kDirectoryEntryByte);
  // The address bytes are copied as stored, which is network order.
  for (std::uint8_t b : entry.address) w.byte(b);
  w.word(entry.game.port);
  w.text(entry.game.name, kGameNameChars);
  writeCounts(w, entry.game);
  return w.at;
}

bool readGameInfo(const std::uint8_t* data, std::size_t size, GameSummary& game) {
  if (!fitsDatagram(data, size)) return false;
  Cursor c{data, size};
  GameSummary read;
  const std::uint8_t count = c.byte();
  read.port = c.word();
  c.text(read.name, kGameNameChars);
  readCounts(c, read);
  // N must agree with the name actually found, or the layout is not what it claims.
  if (!c.ok || count != strlen(read.name) + kGameInfoFixedBytes - 1) return false;
  game = read;
  return true;
}

bool readRegistration(const std::uint8_t* data, std::size_t size, Registration& reg) {
  if (!fitsDatagram(data, size)) return false;
  Cursor c{data, size};
  Registration read;
  const std::uint8_t opcode = c.byte();
  // Any first byte other than 0 or 1 is refused before anything else is read.
  if (opcode != kRegisterByte && opcode != kUnregisterByte) return false;
  read.registering = opcode == kRegisterByte;
  c.text(read.hostIp, kHostIpChars);
  read.game.port = c.word();
  if (read.registering) {
    c.text(read.game.name, kGameNameChars);
    readCounts(c, read.game);
  }
  if (!c.ok) return false;
  reg = read;
  return true;
}

bool readDirectoryEntry(const std::uint8_t* data, std::size_t size, DirectoryEntry& entry) {
  if (!fitsDatagram(data, size)) return false;
  Cursor c{data, size};
  DirectoryEntry read;
  if (c.byte() != kDirectoryEntryByte) return false;
  for (std::uint8_t& b : read.address) b = c.byte();
  read.game.port = c.word();
  c.text(read.game.name, kGameNameChars);
  readCounts(c, read.game);
  if (!c.ok) return false;
  entry = read;
  return true;
}

}  // namespace pilezo2
