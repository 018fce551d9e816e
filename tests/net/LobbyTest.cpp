// A server and its clients in one process on 127.0.0.1: admission, names, refusal.
#include <memory>
#include <vector>

#include "tests/net/NetHarness.h"
#include "tests/net/RawPeer.h"

namespace pilezo2::net::testing {
namespace {

TEST(Lobby, AdmissionGivesUniqueNamesJoinedAndWelcome) {
  Copy server("Bob");
  Copy first("Bob");
  Copy second("Bob");
  const std::uint16_t port = createServer(server, 4);
  EXPECT_TRUE(server.log.has("Pr\xeat."));
  joinAndWait(first, server, port, 2);
  joinAndWait(second, server, port, 3);
  ASSERT_TRUE(eventually([&] { return first.playerCount() == 3; }));

  // The second Bob becomes Bob0, the third Bob1, on every copy.
  EXPECT_EQ(first.nameAt(0), "Bob0");
  EXPECT_EQ(second.nameAt(0), "Bob1");
  EXPECT_EQ(second.nameAt(1), "Bob");
  EXPECT_EQ(second.nameAt(2), "Bob0");
  EXPECT_EQ(first.nameAt(2), "Bob1");
  EXPECT_EQ(server.nameAt(1), "Bob0");
  EXPECT_EQ(server.nameAt(2), "Bob1");
  // IDs from the counter; the Welcome carries max players and the game name.
  EXPECT_EQ(second.table([](PlayerTable& t) { return int{t.local().id}; }), 2);
  EXPECT_EQ(second.table([](PlayerTable& t) { return int{t.maxPlayers}; }), 4);
  EXPECT_TRUE(eventually([&] { return second.log.has("<< Salon >>"); }));
  EXPECT_TRUE(eventually([&] { return second.log.has("Tapez /help pour consulter l'aide."); }));
  EXPECT_TRUE(first.log.has("Connect\xe9."));
  EXPECT_TRUE(eventually([&] { return server.log.has("Bob1 connect\xe9 (127.0.0.1) !"); }));
  EXPECT_EQ(server.log.colourOf("Bob1 connect\xe9 (127.0.0.1) !"), kRed);
  ASSERT_TRUE(eventually([&] { return first.log.has("Bob1 connect\xe9 !"); }));
}

TEST(Lobby, FullRefusesTheThirdPlayerWithoutDisturbingTheSecond) {
  Copy server("Anne");
  Copy bruno("Bruno");
  Copy carla("Carla");
  const std::uint16_t port = createServer(server, 2);
  joinAndWait(bruno, server, port, 2);
  joinGame(carla, port);
  ASSERT_TRUE(eventually([&] { return carla.log.has("Serveur plein !"); }));
  EXPECT_TRUE(eventually([&] { return carla.session.stopped() && carla.session.threadsRunning() == 0; }));
  EXPECT_FALSE(carla.log.has("D\xe9" "connect\xe9 du serveur !"));
  EXPECT_TRUE(eventually([&] { return server.playerCount() == 2; }));
  EXPECT_FALSE(bruno.session.stopped());
  EXPECT_EQ(bruno.playerCount(), 2);
  EXPECT_FALSE(server.log.has("Carla connect\xe9 (127.0.0.1) !"));
}

// A connection holds a slot from the moment it is accepted, but one that has not said
// Hello (a status-page request, a port scan, a slow client) is no player: the last place
// of the game still goes to the next player who says Hello, and only joined players
// make the game full.
TEST(Lobby, AConnectionThatHasNotJoinedNeverTakesAPlayersPlace) {
  Copy server("Anne");
  // A silent connection stays about four seconds, well past the joins below.
  server.session.timings.pollWaitMs = 50;
  server.session.timings.idleSleepMs = 300;
  const std::uint16_t port = createServer(server, 2);
  RawPeer pending(port);
  ASSERT_TRUE(pending.connected());
  ASSERT_TRUE(eventually([&] { return server.playerCount() == 2; }));

  Copy bruno("Bruno");
  joinGame(bruno, port);
  ASSERT_TRUE(eventually([&] { return bruno.playerCount() == 2; }));
  EXPECT_FALSE(bruno.log.has("Serveur plein !"));
  EXPECT_EQ(bruno.nameAt(1), "Anne");
  EXPECT_TRUE(eventually([&] { return server.slotNamed("Bruno") > 0; }));
  EXPECT_EQ(server.playerCount(), 3) << "the silent connection was there all along";

  Copy carla("Carla");
  joinGame(carla, port);
  EXPECT_TRUE(eventually([&] { return carla.log.has("Serveur plein !"); }));
  EXPECT_FALSE(bruno.session.stopped());
  EXPECT_EQ(server.slotNamed("Carla"), -1);
}

// Nine slots: when every free one is held by a connection that has not joined, the newest
// connection is the one closed, never a player's.
TEST(Lobby, WhenSilentConnectionsHoldEverySlotTheNewestIsClosed) {
  Copy server("Anne");
  server.session.timings.pollWaitMs = 50;
  server.session.timings.idleSleepMs = 300;
  const std::uint16_t port = createServer(server, 3);
  Copy bruno("Bruno");
  joinAndWait(bruno, server, port, 2);
  std::vector<std::unique_ptr<RawPeer>> silent;
  for (int i = 0; i < kPlayerSlots - 2; ++i) {
    silent.push_back(std::make_unique<RawPeer>(port));
    ASSERT_TRUE(silent.back()->connected());
  }
  ASSERT_TRUE(eventually([&] { return server.playerCount() == kPlayerSlots; }));
  RawPeer newest(port);
  newest.readUntilClosed(3000);
  EXPECT_TRUE(newest.closedByServer());
  EXPECT_EQ(server.slotNamed("Bruno"), 1);
  EXPECT_FALSE(bruno.session.stopped());
  EXPECT_EQ(bruno.playerCount(), 2);
}

TEST(Lobby, StoppingAndRestartingTheServerAndConnectFailures) {
  Copy server("Anne");
  const std::uint16_t port = createServer(server, 2);
  // A second server on the same port is refused.
  Copy other("Otto");
  other.table([](PlayerTable& t) { return t.maxPlayers = 2; });
  EXPECT_EQ(other.session.startServerOn(port), -2);
  EXPECT_TRUE(other.log.has("Une partie est d\xe9j\xe0 en cours !"));
  // Creating again in the same copy stops the old server first.
  EXPECT_EQ(server.session.startServerOn(port), 0);
  EXPECT_EQ(server.log.count("Serveur arr\xeat\xe9."), 1);
  server.session.stopNetwork();
  EXPECT_EQ(server.log.count("Serveur arr\xeat\xe9."), 2);
  server.session.joinThreads();
  // Nobody listens there any more.
  Copy late("Late");
  joinGame(late, port);
  EXPECT_TRUE(eventually([&] { return late.log.has("Serveur introuvable !"); }));
  EXPECT_EQ(late.session.joinServerAt("no-such-host.invalid", port), -1);
  EXPECT_TRUE(late.log.has("Adresse introuvable !"));
}

TEST(Lobby, ClientDisconnectingLogsAndServerSeesDeparture) {
  Copy server("Anne");
  Copy bruno("Bruno");
  Copy carla("Carla");
  const std::uint16_t port = createServer(server, 4);
  joinAndWait(bruno, server, port, 2);
  joinAndWait(carla, server, port, 3);
  ASSERT_TRUE(eventually([&] { return bruno.playerCount() == 3; }));
  carla.session.stopNetwork();
  EXPECT_TRUE(eventually([&] { return carla.log.has("D\xe9" "connect\xe9 du serveur !"); }));
  EXPECT_TRUE(eventually([&] { return server.log.has("Carla d\xe9" "connect\xe9 (127.0.0.1) !"); }));
  EXPECT_TRUE(eventually([&] { return bruno.log.has("Carla d\xe9" "connect\xe9 !") && bruno.playerCount() == 2; }));
  EXPECT_EQ(server.playerCount(), 2);
  EXPECT_EQ(carla.playerCount(), 1);
}

}  // namespace
}  // namespace pilezo2::net::testing
