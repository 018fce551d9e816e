// Byte layouts of every message, as a peer on the wire sees them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/Messages.h"

namespace pilezo2::net {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the whole frame, two-byte length prefix first, into a vector so it compares with the
// golden bytes.
Bytes framed(const BodyWriter& body) {
  const Frame frame = frameOf(body);
  return Bytes(frame.bytes, frame.bytes + frame.size);
}

// Every byte differs from its neighbours, so a board sent shifted, cut or reversed fails the Board
// case. Byte i is i * 7 + 1 kept to 8 bits: byte 0 is 1, byte 1 is 8, and byte 40 is 281 - 256 =
// 25.
Bytes boardPattern() {
  Bytes board(kBoardBytes);
  for (int i = 0; i < kBoardBytes; ++i) board[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return board;
}

struct GoldenCase {
  const char* name;
  BodyWriter body;
  Bytes expected;  // length prefix included
};

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Each expected frame starts with the body length, low byte first, then the type byte. Hello
// "Anne" is type 0, four letters and a 0 byte, so its body is 6 bytes and its prefix is 6, 0. A
// name of 11 letters is cut to 8, giving a body of 10. Status keeps only the flag bits of its
// second argument, while Board keeps the row count 2. The Start seed travels low byte first.
TEST(Messages, GoldenBytesOfEveryMessage) {
  const Bytes board = boardPattern();
  const GoldenCase cases[] = {
      {"Hello", buildHello("Anne"), {6, 0, 0, 'A', 'n', 'n', 'e', 0}},
      {"Hello empty", buildHello(""), {2, 0, 0, 0}},
      {"Hello cut to 8", buildHello("Bartholomew"), {10, 0, 0, 'B', 'a', 'r', 't', 'h', 'o', 'l', 'o', 0}},
      {"Full", buildJoinCode(JoinCode::Full), {2, 0, 0, 1}},
      {"Banned", buildJoinCode(JoinCode::Banned), {2, 0, 0, 2}},
      {"Joined", buildJoined(3, "Bob"), {7, 0, 0, 3, 3, 'B', 'o', 'b', 0}},
      {"Status", buildStatus(2, kFlagReady | 3), {3, 0, 1, 2, kFlagReady}},
      {"Board", buildBoard(5, kFlagPlaying | kFlagRowsForYou | 2, board.data()),
       concat({{28, 0, 2, 5, kFlagPlaying | kFlagRowsForYou | 2}, board})},
      {"Start", buildStart(20, 15, 0x12345678), {7, 0, 3, 20, 15, 0x78, 0x56, 0x34, 0x12}},
      {"Winner", buildIdOnly(MessageType::Winner, 4), {2, 0, 4, 4}},
      {"Left", buildIdOnly(MessageType::Left, 6), {2, 0, 5, 6}},
      {"Chat", buildChat(1, "salut"), {8, 0, 6, 1, 's', 'a', 'l', 'u', 't', 0}},
      {"Rename", buildRename(2, "Zo\xe9"), {6, 0, 7, 2, 'Z', 'o', 0xE9, 0}},
      {"Kick empty", buildKick(3, ""), {3, 0, 8, 3, 0}},
      {"Kick", buildKick(3, "triche"), {9, 0, 8, 3, 't', 'r', 'i', 'c', 'h', 'e', 0}},
      {"Pause started", buildPause(0, true), {3, 0, 9, 0, 1}},
      {"Pause ended", buildPause(7, false), {3, 0, 9, 7, 0}},
      {"NextTarget", buildIdOnly(MessageType::NextTarget, 0), {2, 0, 10, 0}},
  };
  for (const GoldenCase& c : cases) EXPECT_EQ(framed(c.body), c.expected) << c.name;
}

TEST(Messages, WelcomeForTheSecondPlayerCarriesTheServersRecord) {
  PlayerRecord server;
  server.id = 0;
  std::strcpy(server.name, "Anne");
  server.flags = kFlagReady | kFlagLost | 3;  // the rows never travel in a record
  server.lines = 12;
  server.wins = 0x0102;
  server.board[0] = 0x81;
  server.board[24] = 0xFF;
  // The body starts with type 0, code 0 and the new ID 1, then both names, max players 4 and the
  // player count 2, which is the server's record plus Bob. The record holds wins low byte first
  // (0x0102 becomes 2, 1), then the 25 board bytes.
  const BodyWriter body = buildWelcome(1, "Bob", "Salon", 4, &server, 1);
  Bytes expected = {0, 0, 1, 'B', 'o', 'b', 0, 'S', 'a', 'l', 'o', 'n', 0, 4, 2,
                    0, 'A', 'n', 'n', 'e', 0, kFlagReady | kFlagLost, 12, 0x02, 0x01};
  Bytes boardBytes(kBoardBytes, 0);
  boardBytes[0] = 0x81;
  boardBytes[24] = 0xFF;
  expected.insert(expected.end(), boardBytes.begin(), boardBytes.end());
  EXPECT_EQ(Bytes(body.bytes.begin(), body.bytes.begin() + body.size), expected);
}

// 320 is made up of 3 bytes for type, code and ID, 9 for the joiner's name and its 0, 33 for the
// game name cut to 32, and 2 for max players and count. Then come 7 records of 39 bytes each: ID,
// a name of 9, flags, lines, two win bytes and 25 board bytes.
TEST(Messages, LargestWelcomeHasABodyOf320Bytes) {
  PlayerRecord records[kMaxRecords];
  for (int i = 0; i < 7; ++i) {
    records[i].id = static_cast<std::uint8_t>(i);
    std::strcpy(records[i].name, "Abcdefgh");
  }
  const std::string gameName(40, 'G');  // cut to 32 on the wire
  const BodyWriter body = buildWelcome(8, "Zyxwvuts", gameName.c_str(), 8, records, 7);
  EXPECT_EQ(body.size, 320u);
  EXPECT_FALSE(body.overflowed);

  // readWelcome is given the body from the ID on, past the type and code bytes.
  BodyReader reader(body.bytes.data() + 2, body.size - 2);
  const WelcomeMessage welcome = readWelcome(reader);
  EXPECT_EQ(welcome.playerCount, 8);
  EXPECT_EQ(welcome.recordCount, 7);
  EXPECT_EQ(std::string(welcome.gameName), std::string(32, 'G'));
  EXPECT_STREQ(welcome.records[6].name, "Abcdefgh");
}

TEST(Messages, ReadersStayInsideShortOrUnendedBodies) {
  // A name longer than 8 is cut; a text without its 0 byte ends with the body.
  const std::uint8_t longName[] = {'A', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 0};
  BodyReader a(longName, sizeof longName);
  char name[kNameBytes];
  // Reads at most kNameChars characters, then skips the rest of the text up to its 0 byte, so
  // nothing remains in the body.
  a.getText(name, kNameChars);
  EXPECT_STREQ(name, "Abcdefgh");
  EXPECT_EQ(a.remaining(), 0u);

  const std::uint8_t unended[] = {'B', 'o', 'b'};
  BodyReader b(unended, sizeof unended);
  b.getText(name, kNameChars);
  EXPECT_STREQ(name, "Bob");

  // A Welcome that announces 8 players but holds one and a half records keeps one.
  PlayerRecord records[2];
  std::strcpy(records[0].name, "A");
  std::strcpy(records[1].name, "B");
  BodyWriter body = buildWelcome(2, "C", "G", 8, records, 2);
  const std::size_t countAt = 8;  // type, code, ID, "C", "G", max players
  // Raises the player count byte to 8. Cutting 10 bytes from the end leaves the second 32-byte
  // record incomplete, so readWelcome keeps only the whole first one.
  body.bytes[countAt] = 8;
  BodyReader reader(body.bytes.data() + 2, body.size - 2 - 10);
  const WelcomeMessage welcome = readWelcome(reader);
  EXPECT_EQ(welcome.playerCount, 8);
  EXPECT_EQ(welcome.recordCount, 1);
}

// packBoard numbers the visible cells row by row, column 1 first, and sets bit cell % 8 of byte
// cell / 8 for any non-zero cell. Cell 9 is bit 1 of byte 1 (0x02), and cell 199 is bit 7 of byte
// 24 (0x80). A count of three bits shows the hidden-row block is left out.
TEST(Messages, BoardBitmapFollowsRowsThenColumns) {
  Well well{};
  well[wellIndex(kFirstVisibleRow, 1)] = 3;                       // cell 0
  well[wellIndex(kFirstVisibleRow, 10)] = 8;                      // cell 9
  well[wellIndex(kFirstVisibleRow + 19, 10)] = 1;                 // cell 199
  well[wellIndex(0, 5)] = 7;                                      // hidden row: not sent
  std::uint8_t board[kBoardBytes];
  packBoard(well, board);
  EXPECT_EQ(board[0], 0x01);
  EXPECT_EQ(board[1], 0x02);
  EXPECT_EQ(board[24], 0x80);
  int bits = 0;
  for (std::uint8_t byte : board) bits += __builtin_popcount(byte);
  EXPECT_EQ(bits, 3);
}

}  // namespace
}  // namespace pilezo2::net
