/*
 * Runs a real server NetSession on loopback with a ServerDiscovery as its companion and a Probe
 * acting as the directory. Starting the server makes the session register the game,
 * registrationTick sends refreshes, and stopNetwork sends an unregistration. A second Game and
 * NetSession then find the server through a LAN query and join it at the TCP port read from the
 * row. Members are built in declaration order, so game exists before session and session before
 * discovery. The destructor stops the session and joins its threads.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>

#include "engine/Game.h"
#include "net/NetSession.h"
#include "net/Address.h"
#include "net/discovery/DirectoryRegistration.h"
#include "net/discovery/ServerDiscovery.h"
#include "tests/discovery/Loopback.h"
#include "tests/discovery/RowPrinter.h"

namespace pilezo2 {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Polls every 5 ms for up to kPatienceMs, then checks once more, so a condition that becomes true
// at the deadline still counts.
bool eventually(const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(testing::kPatienceMs);
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return condition();
}

// Low byte first: 5002 (0x138A) gives {0x8A, 0x13}.
Bytes portBytes(std::uint16_t port) {
  return Bytes{static_cast<std::uint8_t>(port & 0xFF), static_cast<std::uint8_t>(port >> 8)};
}

// A copy of the game that creates a public game on loopback, with a probe as directory.
class ServerBeingFound : public ::testing::Test {
 protected:
  // Pointing the session's companion at discovery is what lets starting and stopping the server
  // send the directory datagrams the first test expects.
  ServerBeingFound() : session(game), discovery(session, loopbackConfig()) {
    std::strcpy(game.settings.netName, "Partie");
    std::strcpy(game.local().name, "Alice");
    game.settings.netLevel = 5;
    game.settings.netHeight = 2;
    game.settings.isPublic = 1;
    std::snprintf(game.settings.master, sizeof game.settings.master, "127.0.0.1:%u",
                  unsigned{directory.port()});
    game.players.maxPlayers = 8;
    game.players.playerCount = 1;
    session.bindAddress = htonl(INADDR_LOOPBACK);
    session.companion = &discovery;
  }
  ~ServerBeingFound() override {
    session.stopNetwork();
    session.joinThreads();
  }
  static DiscoveryConfig loopbackConfig() {
    DiscoveryConfig config;
    config.udpPort = 0;
    std::strcpy(config.responderBindAddress, "127.0.0.1");
    std::strcpy(config.broadcastAddress, "127.0.0.1");
    return config;
  }
  // The two leading zeros are the register byte and an empty host IP. The 0 that follows the name
  // terminates it, and 5 and 2 are the fixture's level and height.
  Bytes registrationBytes(std::uint16_t port, std::uint8_t players) const {
    Bytes bytes{0, 0};
    for (auto b : portBytes(port)) bytes.push_back(b);
    for (char c : std::string("Partie")) bytes.push_back(static_cast<std::uint8_t>(c));
    for (std::uint8_t b : {0, 5, 2}) bytes.push_back(b);
    bytes.push_back(players);
    bytes.push_back(8);
    return bytes;
  }

  testing::Probe directory;
  Game game;
  net::NetSession session;
  ServerDiscovery discovery;
};

// Starting on port 0 picks a free port, read back through listeningPort. After the stop, a late
// tick must send nothing. The next datagram the probe receives is the direct unregistration for
// port 1, {1, 0, 1, 0}, which shows that no refresh came between.
TEST_F(ServerBeingFound, RegistersAtStartAtEachTickAndUnregistersAtStop) {
  ASSERT_EQ(session.startServerOn(0), 0);
  const std::uint16_t port = session.listeningPort();
  EXPECT_EQ(directory.receive(), registrationBytes(port, 1));
  discovery.registrationTick();
  EXPECT_EQ(directory.receive(), registrationBytes(port, 1));
  session.stopNetwork();
  Bytes unregister{1, 0};
  for (auto b : portBytes(port)) unregister.push_back(b);
  EXPECT_EQ(directory.receive(), unregister);
  EXPECT_FALSE(discovery.serverRunning());
  discovery.registrationTick();  // a late tick after the stop sends nothing
  game.settings.isPublic = 1;
  registerWithDirectory(loopbackConfig(), game.settings, game.players, 1, false);
  EXPECT_EQ(directory.receive(), (Bytes{1, 0, 1, 0}));
}

// The private game still answers a LAN query with its 14-byte reply, but neither the tick nor the
// stop sends anything to the directory.
TEST_F(ServerBeingFound, PrivateGameAnswersTheLanButNeverTheDirectory) {
  game.settings.isPublic = 0;
  ASSERT_EQ(session.startServerOn(0), 0);
  testing::Probe lanBrowser;
  lanBrowser.send(discovery.responder().boundPort, {0});
  EXPECT_EQ(lanBrowser.receive().size(), 14u);
  discovery.registrationTick();
  session.stopNetwork();
  EXPECT_FALSE(discovery.serverRunning());
  // Nothing came before this marker, sent from another socket to the same probe.
  testing::Probe marker;
  marker.send(directory.port(), {42});
  EXPECT_EQ(directory.receive(), (Bytes{42}));
}

// The row's address is parsed with kDiscoveryPort as the fallback port, but it already holds the
// game's TCP port. The server's player table is read under its lock because the session's threads
// update it when Bob joins.
TEST_F(ServerBeingFound, BrowserFindsTheGameAndJoiningTheRowReachesIt) {
  ASSERT_EQ(session.startServerOn(0), 0);
  const std::uint16_t gamePort = session.listeningPort();

  Game joiner;
  std::strcpy(joiner.local().name, "Bob");
  net::NetSession joining(joiner);
  DiscoveryConfig browserConfig = loopbackConfig();
  browserConfig.udpPort = discovery.responder().boundPort;
  testing::CollectingSink sink;  // outlives the receive thread
  BrowserSockets browser;
  ASSERT_TRUE(openBrowserSockets(browser));
  startBrowserReceive(browser, sink);
  sendLanQuery(browser, browserConfig);
  ASSERT_TRUE(sink.waitForRows(1));
  closeBrowserSockets(browser);
  const ServerRow row = sink.appended()[0].second;
  EXPECT_EQ(row.address, "127.0.0.1:" + std::to_string(gamePort));
  EXPECT_EQ(row.players, "1/8");

  const auto target = net::parseAddress(row.address, kDiscoveryPort);
  ASSERT_TRUE(target.has_value());
  joiner.players.maxPlayers = 1;
  ASSERT_EQ(joining.joinServerAt(target->host.c_str(), target->port), 0);
  EXPECT_TRUE(eventually([&] {
    std::lock_guard hold(game.players.lock);
    return game.players.playerCount == 2 && std::strcmp(game.players.slots[1].name, "Bob") == 0;
  }));
  joining.stopNetwork();
  joining.joinThreads();
}

}  // namespace
}  // namespace pilezo2
