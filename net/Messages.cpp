/*
 * Turns the protocol's messages into bodies and back. Each builder starts a BodyWriter with the
 * message type byte, then appends fields in the order the matching reader takes them. 16- and
 * 32-bit values go low byte first, and texts are cut to a limit and ended by a 0 byte. The Join
 * replies are told apart by a JoinCode byte after the type, and both readers take a BodyReader
 * already past those leading bytes. frameOf puts the two-byte length in front of a finished body,
 * so length and body sit in one buffer.
 */
#include "net/Messages.h"

#include <algorithm>
#include <cstring>

namespace pilezo2::net {

namespace {
// The type byte comes first in every body built here; the readers in this file start after it.
BodyWriter startBody(MessageType type) {
  BodyWriter body;
  body.put8(static_cast<std::uint8_t>(type));
  return body;
}

// Shared by Chat, Rename and Kick, which differ only in type and text limit: an ID byte, then the
// text cut to maxChars.
BodyWriter idAndText(MessageType type, std::uint8_t id, const char* text, std::size_t maxChars) {
  BodyWriter body = startBody(type);
  body.put8(id);
  body.putText(text, maxChars);
  return body;
}
}  // namespace

// Unlike the Join replies, the hello carries no JoinCode byte, only the name after the type.
BodyWriter buildHello(const char* name) {
  BodyWriter body = startBody(MessageType::Join);
  body.putText(name, kNameChars);
  return body;
}

BodyWriter buildWelcome(std::uint8_t id, const char* name, const char* gameName,
                        std::uint8_t maxPlayers, const PlayerRecord* records, int recordCount) {
  // A negative count sends no records, and more than kMaxRecords are cut, so the count byte below
  // matches the records that follow.
  recordCount = std::clamp(recordCount, 0, kMaxRecords);
  BodyWriter body = startBody(MessageType::Join);
  body.put8(static_cast<std::uint8_t>(JoinCode::Welcome));
  body.put8(id);
  body.putText(name, kNameChars);
  body.putText(gameName, kGameNameChars);
  body.put8(maxPlayers);
  // The count sent is one more than the records; readWelcome subtracts that one again, so 3
  // records go out as 4.
  body.put8(static_cast<std::uint8_t>(recordCount + 1));
  for (int i = 0; i < recordCount; ++i) {
    const PlayerRecord& record = records[i];
    body.put8(record.id);
    body.putText(record.name, kNameChars);
    // Only the ready, playing and lost bits go out; the low row-count bits are dropped.
    body.put8(static_cast<std::uint8_t>(record.flags & kStateMask));
    body.put8(record.lines);
    body.put16(record.wins);
    body.putBytes(record.board, kBoardBytes);
  }
  return body;
}

BodyWriter buildJoinCode(JoinCode code) {
  BodyWriter body = startBody(MessageType::Join);
  body.put8(static_cast<std::uint8_t>(code));
  return body;
}

BodyWriter buildJoined(std::uint8_t id, const char* name) {
  BodyWriter body = buildJoinCode(JoinCode::Joined);
  body.put8(id);
  body.putText(name, kNameChars);
  return body;
}

BodyWriter buildStatus(std::uint8_t id, std::uint8_t flags) {
  BodyWriter body = startBody(MessageType::Status);
  body.put8(id);
  body.put8(static_cast<std::uint8_t>(flags & kStateMask));
  return body;
}

BodyWriter buildBoard(std::uint8_t id, std::uint8_t flags, const std::uint8_t board[kBoardBytes]) {
  BodyWriter body = startBody(MessageType::Board);
  body.put8(id);
  // Keeps the row count and kFlagRowsForYou, and clears only bit 7.
  body.put8(static_cast<std::uint8_t>(flags & 0x7F));
  body.putBytes(board, kBoardBytes);
  return body;
}

BodyWriter buildStart(std::uint8_t level, std::uint8_t height, std::uint32_t seed) {
  BodyWriter body = startBody(MessageType::Start);
  body.put8(level);
  body.put8(height);
  body.put32(seed);
  return body;
}

BodyWriter buildIdOnly(MessageType type, std::uint8_t id) {
  BodyWriter body = startBody(type);
  body.put8(id);
  return body;
}

BodyWriter buildChat(std::uint8_t id, const char* text) {
  return idAndText(MessageType::Chat, id, text, kChatChars);
}

BodyWriter buildRename(std::uint8_t id, const char* name) {
  return idAndText(MessageType::Rename, id, name, kNameChars);
}

BodyWriter buildKick(std::uint8_t id, const char* message) {
  return idAndText(MessageType::Kick, id, message, kKickChars);
}

BodyWriter buildPause(std::uint8_t id, bool started) {
  BodyWriter body = startBody(MessageType::Pause);
  body.put8(id);
  body.put8(started ? 1 : 0);
  return body;
}

WelcomeMessage readWelcome(BodyReader& reader) {
  WelcomeMessage message;
  message.id = reader.get8();
  reader.getText(message.name, kNameChars);
  reader.getText(message.gameName, kGameNameChars);
  message.maxPlayers = reader.get8();
  message.playerCount = reader.get8();
  // A playerCount of 0 gives 0 records rather than -1, and the cap keeps a peer that claims 255
  // from writing past records.
  const int wanted = std::min<int>(message.playerCount > 0 ? message.playerCount - 1 : 0, kMaxRecords);
  for (int i = 0; i < wanted; ++i) {
    PlayerRecord record;
    record.id = reader.get8();
    reader.getText(record.name, kNameChars);
    record.flags = static_cast<std::uint8_t>(reader.get8() & kStateMask);
    record.lines = reader.get8();
    record.wins = reader.get16();
    reader.getBytes(record.board, kBoardBytes);
    if (!reader.ok) break;  // a cut record is dropped, with everything after it
    message.records[message.recordCount++] = record;
  }
  return message;
}

NamedIdMessage readNamedId(BodyReader& reader, std::size_t maxChars) {
  NamedIdMessage message;
  message.id = reader.get8();
  // The cap matters because text holds kChatChars + 1 bytes; a larger maxChars from the caller
  // would let getText write past it.
  reader.getText(message.text, std::min<std::size_t>(maxChars, kChatChars));
  return message;
}

Frame frameOf(const std::uint8_t* body, std::size_t size) {
  Frame frame;
  // A longer body is cut to the buffer. The length goes low byte first: a 300-byte body gives
  // 0x2C, then 0x01.
  size = std::min<std::size_t>(size, kBodyCapacity);
  frame.bytes[0] = static_cast<std::uint8_t>(size & 0xFF);
  frame.bytes[1] = static_cast<std::uint8_t>(size >> 8);
  std::memcpy(frame.bytes + kLengthBytes, body, size);
  // The size counts the two length bytes as well as the body.
  frame.size = size + kLengthBytes;
  return frame;
}

}  // namespace pilezo2::net
