/*
 * Tests LAN discovery between a responder and a browser, both kept on loopback. The fixture's
 * settings describe the server's game. startServer binds the responder to a free port and copies
 * that port into config.udpPort, so the browser's queries and refreshes reach it. Tests check the
 * answer bytes, which datagrams are ignored, the per-source answer limit, and rows and refreshes
 * delivered to a CollectingSink by the browser's receive thread. They also check how row address
 * text is matched against refresh replies.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>

#include "tests/discovery/RowPrinter.h"
#include "net/Address.h"
#include "net/discovery/LanResponder.h"
#include "net/discovery/ServerBrowser.h"
#include "tests/discovery/Loopback.h"

namespace pilezo2 {
namespace {

using testing::CollectingSink;
using testing::Probe;
using Bytes = std::vector<std::uint8_t>;

// A server's game "Partie", 3 of 8 players, level 5, height 2, all on loopback.
class LanDiscovery : public ::testing::Test {
 protected:
  // A loopback broadcast address keeps sendLanQuery on this machine, where the responder listens.
  LanDiscovery() {
    std::strcpy(settings.netName, "Partie");
    settings.netLevel = 5;
    settings.netHeight = 2;
    players.playerCount = 3;
    players.maxPlayers = 8;
    std::strcpy(config.responderBindAddress, "127.0.0.1");
    std::strcpy(config.broadcastAddress, "127.0.0.1");
    config.udpPort = 0;  // any free port; the browser is told which below
  }

  // Later calls to sendLanQuery and sendRowRefresh send to config.udpPort, so it must hold the
  // responder's real port.
  void startServer(std::uint16_t gamePort) {
    ASSERT_TRUE(startLanResponder(responder, config, settings, players, log, gamePort));
    config.udpPort = responder.boundPort;
  }

  Settings settings;
  PlayerTable players;
  DiscoveryConfig config;
  testing::RecordingLog log;
  LanResponder responder;
};

// The answer carries the game port with its low byte first (5002 is 0x138A, giving 0x8A then
// 0x13), the name and its terminating 0, then 5, 2, 3 and 8 from the fixture's level, height,
// player count and maximum.
TEST_F(LanDiscovery, ResponderAnswersAQueryWithGameInfo) {
  startServer(5002);
  Probe browser;
  browser.send(responder.boundPort, {0});
  EXPECT_EQ(browser.receive(), (Bytes{13, 0x8A, 0x13, 'P', 'a', 'r', 't', 'i', 'e', 0, 5, 2, 3, 8}));
}

// Only the last datagram is answered. The oversized one starts with 0 but is still ignored, and
// extra bytes after a leading 0 do not stop an answer. The answered counter confirms exactly one
// reply.
TEST_F(LanDiscovery, ResponderAnswersOnlyDatagramsStartingWithZero) {
  startServer(5002);
  Probe browser;
  browser.send(responder.boundPort, {2});
  browser.send(responder.boundPort, {1, 0});
  browser.send(responder.boundPort, Bytes(kMaxDatagram + 1, 0));
  browser.send(responder.boundPort, {0, 9, 9});
  EXPECT_EQ(browser.receive().size(), 14u);
  EXPECT_EQ(responder.answered.load(), 1u);
}

// config.udpPort now holds the first responder's port, so the second cannot bind it. It fails and
// logs one red message.
TEST_F(LanDiscovery, SecondServerOnTheSamePortRunsWithoutResponder) {
  startServer(5002);
  LanResponder second;
  EXPECT_FALSE(startLanResponder(second, config, settings, players, log, 5003));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].first, "Une partie est d\xe9j\xe0 en cours !");
  EXPECT_EQ(log.lines[0].second, kDiscoveryRed);
}

// answerQuery is called without sockets, so the responder needs only its settings and players
// pointers. It returns the answer length, or 0 when refused. Source 7 at 0 ms gets
// kAnswersPerSourcePerSecond answers out of 50. Source 8 is still answered, and source 7 is
// answered again at 1000 ms.
TEST_F(LanDiscovery, AnswersAreBoundedPerSourceAndSecond) {
  responder.settings = &settings;
  responder.players = &players;
  std::uint8_t answer[kMaxGameInfoBytes];
  const std::uint8_t query[] = {0};
  int answered = 0;
  for (int i = 0; i < 50; ++i) answered += answerQuery(responder, query, 1, 7, 0, answer) ? 1 : 0;
  EXPECT_EQ(answered, static_cast<int>(kAnswersPerSourcePerSecond));
  EXPECT_GT(answerQuery(responder, query, 1, 8, 0, answer), 0u);  // another browser
  EXPECT_GT(answerQuery(responder, query, 1, 7, 1000, answer), 0u);
}

// The row's address carries the game's TCP port 6000 from startServer, not the discovery port the
// query went to.
TEST_F(LanDiscovery, BrowserListsTheServerWithItsAddressAndGamePort) {
  startServer(6000);
  CollectingSink sink;  // outlives the receive thread
  BrowserSockets browser;
  ASSERT_TRUE(openBrowserSockets(browser));
  startBrowserReceive(browser, sink);
  sendLanQuery(browser, config);
  ASSERT_TRUE(sink.waitForRows(1));
  const auto rows = sink.appended();
  EXPECT_EQ(rows[0].first, LocalNetwork);
  EXPECT_EQ(rows[0].second, (ServerRow{"Partie", "127.0.0.1:6000", "3/8", "N=05/H=02"}));
  // Joining the row connects to the game's TCP port, not the discovery port.
  EXPECT_EQ(net::parseAddress(rows[0].second.address, kDiscoveryPort)->port, 6000);

  BrowserLists lists;
  appendRow(lists, LocalNetwork, rows[0].second);
  EXPECT_EQ(lists.selected[LocalNetwork], 0);
  closeBrowserSockets(browser);
}

// The player count is changed under players.lock because the responder reads it from its own
// thread. applyRefresh rewrites every row, in any list, whose address names the replying host and
// game port, including the name "<inconnu>". It leaves the row at another host and the row with no
// port alone.
TEST_F(LanDiscovery, RefreshUpdatesTheRowsOfEveryListWithTheAddress) {
  startServer(6000);
  CollectingSink sink;  // outlives the receive thread
  BrowserSockets browser;
  ASSERT_TRUE(openBrowserSockets(browser));
  startBrowserReceive(browser, sink);

  BrowserLists lists;
  lists.rows[Favourites] = {{"<inconnu>", "127.0.0.1:6000", "", ""},
                            {"other", "127.0.0.2:6000", "", ""}};
  lists.rows[LocalNetwork] = {{"no port", "127.0.0.1", "1/2", "N=00/H=00"}};
  lists.rows[Internet] = {{"Vieux", "127.0.0.1:6000", "1/8", "N=01/H=01"}};
  {
    std::lock_guard hold(players.lock);
    players.playerCount = 4;
  }
  sendRowRefresh(browser, config, lists.rows[Favourites][0]);
  ASSERT_TRUE(sink.waitForRefreshes(1));
  applyRefresh(lists, sink.refreshed()[0]);

  const ServerRow updated{"Partie", "127.0.0.1:6000", "4/8", "N=05/H=02"};
  EXPECT_EQ(lists.rows[Favourites][0], updated);
  EXPECT_EQ(lists.rows[Internet][0], updated);
  EXPECT_EQ(lists.rows[Favourites][1].name, "other");
  EXPECT_EQ(lists.rows[LocalNetwork][0].name, "no port");  // means 5002, not 6000
}

// The host must equal the reply's sender, and the port must equal the game's port, with 5002
// assumed when the text has none. Short forms such as "127.1" read as 127.0.0.1. Ports that are
// not numbers or exceed 65535, empty text and invalid hosts never match.
TEST(RefreshMatching, AddressWithoutPortMatchesOnlyPort5002) {
  RefreshReply reply;
  reply.sender = testing::loopback();
  struct Case {
    const char* address;
    std::uint16_t gamePort;
    bool matches;
  };
  const Case cases[] = {
      {"127.0.0.1", 5002, true},      {"127.0.0.1", 6000, false},
      {"127.0.0.1:6000", 6000, true}, {"127.0.0.1:6000", 5002, false},
      {"127.0.0.2:5002", 5002, false}, {"127.0.0.1:abc", 0, false},
      {"127.1:6000", 6000, true},     {"127.0.0.1:71536", 6000, false},
      {"", 5002, false},              {"999.1.1.1", 5002, false},
  };
  for (const Case& c : cases) {
    reply.game.port = c.gamePort;
    EXPECT_EQ(rowMatchesRefresh(c.address, reply), c.matches) << c.address;
  }
}

// The same address text reads the same for refreshing as for joining: "127.1" is asked,
// and a row whose port is no port is not asked at all.
TEST(RowRefresh, RowsAreReadLikeTheJoinReadsThem) {
  Probe responder;
  DiscoveryConfig config;
  config.udpPort = responder.port();
  BrowserSockets browser;
  ASSERT_TRUE(openBrowserSockets(browser));
  // Each of these rows has an unusable port, so no datagram is sent. The probe waits 200 ms to
  // confirm nothing arrives.
  for (const char* address : {"127.0.0.1:99999", "127.0.0.1:0", "127.0.0.1:abc"}) {
    sendRowRefresh(browser, config, ServerRow{"x", address, "", ""});
    EXPECT_TRUE(responder.receive(200).empty()) << address;
  }
  // The refresh goes to config.udpPort, the discovery port, not to the row's port 6000.
  sendRowRefresh(browser, config, ServerRow{"x", "127.1:6000", "", ""});
  EXPECT_EQ(responder.receive(), (Bytes{kQueryByte}));
  closeBrowserSockets(browser);
}

}  // namespace
}  // namespace pilezo2
