/*
 * Checks the discovery wire formats by building and reading game-info, registration and
 * directory-entry datagrams against golden byte vectors. It also turns received datagrams into
 * browser rows through a recording sink and checks that truncated or malformed input is refused.
 * partie() supplies the single game summary that every golden vector is built from. Rows records
 * appendRow and refreshRows calls, so the output of handleBrowserDatagram can be inspected without
 * any dialog.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/discovery/RowPrinter.h"
#include "net/discovery/Datagrams.h"
#include "net/discovery/ServerBrowser.h"

namespace pilezo2 {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The port defaults to 5002; the registration test passes 6000 to get different port bytes.
GameSummary partie(std::uint16_t port = 5002) {
  GameSummary game;
  std::strcpy(game.name, "Partie");
  game.port = port;
  game.level = 5;
  game.height = 2;
  game.players = 3;
  game.maxPlayers = 8;
  return game;
}

// This is what buildGameInfo yields for partie(). The leading 13 counts the bytes after it, 14
// bytes in all, just as 39 leads the 40-byte datagram below.
const Bytes kPartieInfo = {13, 0x8A, 0x13, 'P', 'a', 'r', 't', 'i', 'e', 0, 5, 2, 3, 8};
const Bytes kPartieEntry = {2, 10, 0, 0, 5, 0x8A, 0x13, 'P', 'a', 'r', 't', 'i', 'e', 0,
                            5, 2, 3, 8};

TEST(Datagrams, GameInfoOfPartieIsFourteenGoldenBytes) {
  std::uint8_t out[kMaxGameInfoBytes];
  const std::size_t length = buildGameInfo(partie(), out);
  EXPECT_EQ(Bytes(out, out + length), kPartieInfo);

  GameSummary read;
  ASSERT_TRUE(readGameInfo(kPartieInfo.data(), kPartieInfo.size(), read));
  EXPECT_STREQ(read.name, "Partie");
  EXPECT_EQ(read.port, 5002);
  EXPECT_EQ(read.level, 5);
  EXPECT_EQ(read.height, 2);
  EXPECT_EQ(read.players, 3);
  EXPECT_EQ(read.maxPlayers, 8);
}

TEST(Datagrams, LongestGameInfoIsFortyBytesWithTheNameCut) {
  GameSummary game = partie();
  // Fills all 32 name characters with no terminator. The builder still writes one at out[35],
  // after the count, the two port bytes and the 32 letters, and the four trailing fields bring the
  // total to 40.
  std::memset(game.name, 'x', kGameNameChars);  // 32 letters, no room left for more
  std::uint8_t out[kMaxGameInfoBytes];
  EXPECT_EQ(buildGameInfo(game, out), 40u);
  EXPECT_EQ(out[0], 39);
  EXPECT_EQ(out[35], 0);
}

TEST(Datagrams, UnregistrationWithEmptyHostIpIsFourBytes) {
  Registration reg;
  reg.registering = false;
  reg.game = partie();
  std::uint8_t out[kMaxRegistrationBytes];
  const std::size_t length = buildRegistration(reg, out);
  // With no host IP set and registering false, the datagram holds only the opcode, the host's
  // terminator and the two port bytes, with no name or counts.
  EXPECT_EQ(Bytes(out, out + length), (Bytes{1, 0, 0x8A, 0x13}));
}

TEST(Datagrams, RegistrationCarriesHostIpNameAndCounts) {
  Registration reg;
  std::strcpy(reg.hostIp, "10.0.0.5");
  reg.game = partie(6000);
  std::uint8_t out[kMaxRegistrationBytes];
  const std::size_t length = buildRegistration(reg, out);
  // Layout: opcode 0, the host IP text and its terminator, the two port bytes, then the name and
  // the four counts as in game info.
  const Bytes expected = {0,    '1', '0', '.', '0', '.', '0', '.', '5', 0, 0x70, 0x17,
                          'P',  'a', 'r', 't', 'i', 'e', 0,   5,   2,   3, 8};
  EXPECT_EQ(Bytes(out, out + length), expected);

  Registration read;
  ASSERT_TRUE(readRegistration(out, length, read));
  EXPECT_TRUE(read.registering);
  EXPECT_STREQ(read.hostIp, "10.0.0.5");
  EXPECT_STREQ(read.game.name, "Partie");
  EXPECT_EQ(read.game.port, 6000);
  EXPECT_EQ(read.game.maxPlayers, 8);
}

TEST(Datagrams, DirectoryEntryRoundTrips) {
  DirectoryEntry entry;
  const std::uint8_t address[4] = {10, 0, 0, 5};
  std::memcpy(entry.address, address, 4);
  entry.game = partie();
  std::uint8_t out[kMaxDirectoryEntryBytes];
  const std::size_t length = buildDirectoryEntry(entry, out);
  EXPECT_EQ(Bytes(out, out + length), kPartieEntry);
}

// Records every row the handler emits, with its list index, and every refresh reply.
struct Rows : BrowserRowSink {
  std::vector<std::pair<int, ServerRow>> appended;
  std::vector<RefreshReply> refreshed;
  void appendRow(int list, const ServerRow& row) override { appended.emplace_back(list, row); }
  void refreshRows(const RefreshReply& reply) override { refreshed.push_back(reply); }
};

TEST(Datagrams, DirectoryEntryBecomesTheInternetRowTexts) {
  Rows rows;
  // Sender address 0 is passed because a directory entry carries its own address.
  handleBrowserDatagram(DirectorySocket, kPartieEntry.data(), kPartieEntry.size(), 0, rows);
  ASSERT_EQ(rows.appended.size(), 1u);
  EXPECT_EQ(rows.appended[0].first, Internet);
  EXPECT_EQ(rows.appended[0].second, (ServerRow{"Partie", "10.0.0.5:5002", "3/8", "N=05/H=02"}));
}

TEST(Datagrams, GameInfoBecomesALocalRowWithTheSendersAddress) {
  Rows rows;
  const std::uint8_t sender[4] = {192, 168, 1, 20};
  std::uint32_t address = 0;
  std::memcpy(&address, sender, 4);
  handleBrowserDatagram(LanSocket, kPartieInfo.data(), kPartieInfo.size(), address, rows);
  ASSERT_EQ(rows.appended.size(), 1u);
  EXPECT_EQ(rows.appended[0].first, LocalNetwork);
  EXPECT_EQ(rows.appended[0].second.address, "192.168.1.20:5002");
}

TEST(Datagrams, DirectorySocketCountsOnlyDatagramsTaggedTwo) {
  Rows rows;
  Bytes other = kPartieEntry;
  // Changing only the tag from 2 to 3 is enough for the directory socket to ignore the datagram.
  other[0] = 3;
  handleBrowserDatagram(DirectorySocket, other.data(), other.size(), 0, rows);
  EXPECT_TRUE(rows.appended.empty());
}

// Every strict prefix of a good datagram is refused, as are the malformed ones below.
TEST(Datagrams, EveryPrefixOfAGoodDatagramIsRefused) {
  const Registration full = [] {
    Registration r;
    std::strcpy(r.hostIp, "1.2.3.4");
    r.game = partie();
    return r;
  }();
  std::uint8_t regBytes[kMaxRegistrationBytes];
  const std::size_t regLength = buildRegistration(full, regBytes);
  // Lengths from 0 up to one less than the full size are each refused.
  for (std::size_t n = 0; n < kPartieInfo.size(); ++n) {
    GameSummary game;
    EXPECT_FALSE(readGameInfo(kPartieInfo.data(), n, game)) << n;
  }
  for (std::size_t n = 0; n < kPartieEntry.size(); ++n) {
    DirectoryEntry entry;
    EXPECT_FALSE(readDirectoryEntry(kPartieEntry.data(), n, entry)) << n;
  }
  for (std::size_t n = 0; n < regLength; ++n) {
    Registration reg;
    EXPECT_FALSE(readRegistration(regBytes, n, reg)) << n;
  }
}

TEST(Datagrams, MalformedDatagramsAreRefused) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  Bytes longName(1 + 2 + 33 + 1 + 4, 'x');  // a 33-letter name
  // The count 40 agrees with the length 41, so only the 33-letter name can cause the refusal.
  longName[0] = 40;
  // The terminator sits right after 33 letters, at index 36.
  longName[36] = 0;
  Bytes tooLong = kPartieInfo;
  tooLong.resize(kMaxDatagram + 1, 0);
  const Case cases[] = {
      {"wrong count", {12, 0x8A, 0x13, 'P', 'a', 'r', 't', 'i', 'e', 0, 5, 2, 3, 8}},
      {"no end of name", {13, 0x8A, 0x13, 'P', 'a', 'r', 't', 'i', 'e', 'x', 5, 2, 3, 8}},
      {"name over 32", longName},
      {"over 512 bytes", tooLong},
  };
  for (const Case& c : cases) {
    GameSummary game;
    EXPECT_FALSE(readGameInfo(c.bytes.data(), c.bytes.size(), game)) << c.what;
  }
  Registration reg;
  const Bytes badOpcode = {3, 0, 0x8A, 0x13};
  EXPECT_FALSE(readRegistration(badOpcode.data(), badOpcode.size(), reg));
  // 32 host characters before the terminator are refused, even with the unregister opcode.
  Bytes longHost(1 + 32 + 1 + 2, '1');
  longHost[0] = kUnregisterByte;
  longHost[33] = 0;
  EXPECT_FALSE(readRegistration(longHost.data(), longHost.size(), reg));
}

TEST(Datagrams, QueriesAndListRequestsByFirstByte) {
  const std::uint8_t query[] = {0, 7};
  const std::uint8_t list[] = {2};
  EXPECT_TRUE(isQuery(query, sizeof query));
  EXPECT_FALSE(isQuery(list, sizeof list));
  // A zero length is not a query, whatever the buffer holds.
  EXPECT_FALSE(isQuery(query, 0));
  EXPECT_TRUE(isListRequest(list, sizeof list));
}

}  // namespace
}  // namespace pilezo2
