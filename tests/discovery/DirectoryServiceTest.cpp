/*
 * Tests the directory service two ways. The Directory fixture calls handleDirectoryDatagram and
 * expireGames directly, using a millisecond clock the test chooses. It feeds them registration
 * datagrams built by buildRegistration and one-byte list requests, decodes each reply with
 * readDirectoryEntry, and collects every line the state's callback logs. RunningDirectory opens a
 * real socket on a free loopback port and runs runDirectory on a thread until stop is set. Its
 * tests wait on a condition variable for log lines written by that thread, so real clients can
 * register, browse and see games expire.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "directory/DirectoryService.h"
#include "tests/discovery/RowPrinter.h"
#include "net/discovery/DirectoryRegistration.h"
#include "net/discovery/ServerBrowser.h"
#include "tests/discovery/Loopback.h"

namespace pilezo2 {
namespace {

using directory::DirectoryConfig;
using directory::DirectoryState;
using directory::Reply;
using Bytes = std::vector<std::uint8_t>;

// The result is in network byte order, as inet_pton writes it. The return of inet_pton is not
// checked, so text it cannot parse leaves the zeroed address.
std::uint32_t ip(const char* dotted) {
  in_addr a{};
  inet_pton(AF_INET, dotted, &a);
  return a.s_addr;
}

// An empty hostIp makes the directory list the datagram's source address, as the first test shows.
// The bytes are cut to the length buildRegistration returns, and the name and host text must fit
// their fields because strcpy does not check.
Bytes registration(const char* name, std::uint16_t port, const char* hostIp = "",
                   bool registering = true, std::uint8_t players = 1) {
  Registration reg;
  reg.registering = registering;
  std::strcpy(reg.hostIp, hostIp);
  std::strcpy(reg.game.name, name);
  reg.game.port = port;
  reg.game.players = players;
  reg.game.maxPlayers = 8;
  std::uint8_t out[kMaxRegistrationBytes];
  return Bytes(out, out + buildRegistration(reg, out));
}

// The directory's logic with a clock of the test's own: no waiting anywhere.
class Directory : public ::testing::Test {
 protected:
  // log is declared before state, so it is constructed first and already exists whenever the
  // callback appends to it.
  Directory() : state(config(), [this](const std::string& line) { log.push_back(line); }) {}

  // These two limits are what the flood test counts against: 4 games per source and 20 in all.
  static DirectoryConfig config() {
    DirectoryConfig c;
    c.maxGames = 20;
    c.maxGamesPerSource = 4;
    return c;
  }
  // Registrations, unregistrations and unreadable datagrams are never answered, so any reply here
  // fails the test.
  void send(const Bytes& bytes, const char* from, std::int64_t nowMs) {
    std::vector<Reply> replies;
    directory::handleDirectoryDatagram(state, bytes.data(), bytes.size(), ip(from), 40000, nowMs,
                                       replies);
    EXPECT_TRUE(replies.empty());
  }
  // A list request gets one reply datagram per listed game, each sent back to the asking address
  // and port 40001. A refused request gives no replies and so an empty vector.
  std::vector<DirectoryEntry> list(const char* from, std::int64_t nowMs) {
    std::vector<Reply> replies;
    const std::uint8_t request[] = {kListRequestByte};
    directory::handleDirectoryDatagram(state, request, 1, ip(from), 40001, nowMs, replies);
    std::vector<DirectoryEntry> entries;
    for (const Reply& reply : replies) {
      EXPECT_EQ(reply.address, ip(from));
      EXPECT_EQ(reply.port, 40001);
      DirectoryEntry entry;
      EXPECT_TRUE(readDirectoryEntry(reply.bytes.data(), reply.bytes.size(), entry));
      entries.push_back(entry);
    }
    return entries;
  }
  static std::string address(const DirectoryEntry& entry) {
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", entry.address[0], entry.address[1],
                  entry.address[2], entry.address[3]);
    return text;
  }

  std::vector<std::string> log;
  DirectoryState state;
};

TEST_F(Directory, ListsTheSourceOrTheHostIpAddress) {
  send(registration("Partie", 5002), "10.0.0.5", 0);
  send(registration("Autre", 6000, "192.168.7.7"), "10.0.0.6", 0);
  const auto entries = list("1.1.1.1", 0);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(address(entries[0]), "10.0.0.5");
  EXPECT_EQ(entries[0].game.port, 5002);
  EXPECT_STREQ(entries[0].game.name, "Partie");
  EXPECT_EQ(address(entries[1]), "192.168.7.7");
  EXPECT_EQ(entries[1].game.port, 6000);
  EXPECT_EQ(log, (std::vector<std::string>{
                     "registered 10.0.0.5:5002 \"Partie\" from 10.0.0.5",
                     "registered 192.168.7.7:6000 \"Autre\" from 10.0.0.6"}));
}

// Same source, name and port at 10000 ms update the player count from 1 to 4 rather than adding a
// row. At 20000 ms the game is 20 s from its first registration but only 10 s from the refresh, so
// it is still listed, and only the first registration is logged.
TEST_F(Directory, RefreshKeepsOneEntryUpToDateAndAliveAndLogsNothing) {
  send(registration("Partie", 5002, "", true, 1), "10.0.0.5", 0);
  send(registration("Partie", 5002, "", true, 4), "10.0.0.5", 10000);
  auto entries = list("1.1.1.1", 20000);  // 10 s after the refresh
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].game.players, 4);
  EXPECT_EQ(log.size(), 1u);
}

// A game lasts 15000 ms from its last refresh: expiry at 14999 keeps it and expiry at 15000 drops
// it. The second list comes from the same source as the first, but over a second later, so the
// per-source rate limit does not refuse it.
TEST_F(Directory, ForgetsAGameFifteenSecondsAfterItsLastRefresh) {
  send(registration("Partie", 5002), "10.0.0.5", 0);
  directory::expireGames(state, 14999);
  EXPECT_EQ(list("1.1.1.1", 14999).size(), 1u);
  directory::expireGames(state, 15000);
  EXPECT_TRUE(list("1.1.1.1", 16000).empty());
  EXPECT_EQ(log.back(), "expired 10.0.0.5:5002 \"Partie\"");
}

// The stranger's unregistration names the same host and port but comes from another source, so the
// entry stays. The two lists use different sources because 20 and 40 ms fall in the same second,
// and one source gets only one list per second.
TEST_F(Directory, UnregisterRemovesOnlyWhatTheSameSourceRegistered) {
  send(registration("Partie", 5002, "10.9.9.9"), "10.0.0.5", 0);
  send(registration("", 5002, "10.9.9.9", false), "10.0.0.66", 10);  // a stranger
  EXPECT_EQ(list("1.1.1.1", 20).size(), 1u);
  send(registration("", 5002, "10.9.9.9", false), "10.0.0.5", 30);
  EXPECT_TRUE(list("1.1.1.2", 40).empty());
  EXPECT_EQ(log.back(), "unregistered 10.9.9.9:5002 \"Partie\"");
}

TEST_F(Directory, AStrangerCannotTakeOverAListedGame) {
  send(registration("Partie", 5002, "10.9.9.9"), "10.0.0.5", 0);
  send(registration("Pirate", 5002, "10.9.9.9"), "10.0.0.66", 10);
  const auto entries = list("1.1.1.1", 20);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_STREQ(entries[0].game.name, "Partie");
}

// Ten ports from one source leave only 4 entries. Thirty more sources bring the attempts to 34,
// but the table stops at 20. The second list uses another source because it is asked in the same
// millisecond as the first.
TEST_F(Directory, RefusesFloodsOfGamesFromOneSourceAndInAll) {
  for (std::uint16_t port = 1; port <= 10; ++port) send(registration("g", port), "10.0.0.5", 0);
  EXPECT_EQ(list("1.1.1.1", 0).size(), 4u);  // per source
  for (int source = 1; source <= 30; ++source) {
    const std::string from = "10.1.0." + std::to_string(source);
    send(registration("g", 5002), from.c_str(), 0);
  }
  EXPECT_EQ(list("1.1.1.2", 0).size(), 20u);  // the whole table
}

// At 500 ms the same source is refused, while another source is still answered. At 1000 ms a new
// second starts and the first source is answered again.
TEST_F(Directory, AnswersListRequestsOncePerSecondPerSource) {
  send(registration("Partie", 5002), "10.0.0.5", 0);
  EXPECT_EQ(list("1.1.1.1", 0).size(), 1u);
  EXPECT_TRUE(list("1.1.1.1", 500).empty());
  EXPECT_EQ(list("1.1.1.9", 500).size(), 1u);
  EXPECT_EQ(list("1.1.1.1", 1000).size(), 1u);
}

// Each list of 2 entries spends 2 of the 5 allowed per second, so after two lists 1 is left, which
// is less than the 2 the third would need.
TEST_F(Directory, BoundsTheEntriesSentPerSecondInAll) {
  state.config.entriesPerSecond = 5;
  send(registration("a", 1), "10.0.0.5", 0);
  send(registration("b", 2), "10.0.0.5", 0);
  EXPECT_EQ(list("1.1.1.1", 0).size(), 2u);
  EXPECT_EQ(list("1.1.1.2", 0).size(), 2u);
  EXPECT_TRUE(list("1.1.1.3", 0).empty());  // a whole list or nothing
  EXPECT_EQ(list("1.1.1.3", 1000).size(), 2u);
}

// None of these four datagrams adds an entry or writes a log line.
TEST_F(Directory, IgnoresWhatItCannotRead) {
  send(Bytes{0}, "10.0.0.5", 0);                    // a LAN query
  send(Bytes{2, 0}, "10.0.0.5", 0);                 // not a one-byte list request
  send(registration("Partie", 5002, "serveur.example"), "10.0.0.5", 0);  // no lookups
  send(Bytes{0, 0, 0x8A, 0x13, 'P'}, "10.0.0.5", 0);  // name without its 0 byte
  EXPECT_TRUE(list("1.1.1.1", 0).empty());
  EXPECT_TRUE(log.empty());
}

// The newline, the quote and byte 0xE9 are each written as \x with two upper-case hex digits, so
// '\n' becomes \x0A and '"' becomes \x22, and the entry stays on one log line.
TEST_F(Directory, LogsStrangeNamesOnOnePrintableLine) {
  send(registration("a\nb\"\xe9", 5002), "10.0.0.5", 0);
  EXPECT_EQ(log.back(), "registered 10.0.0.5:5002 \"a\\x0Ab\\x22\\xE9\" from 10.0.0.5");
}

// The program's own loop on a loopback port: a public server registers through "Master",
// a browser lists it, and the game expires once its server stops refreshing.
class RunningDirectory : public ::testing::Test {
 protected:
  // A 300 ms expiry lets the expiry test finish quickly. With port 0 the system picks a free port,
  // which openDirectorySocket reports through port. The callback runs on the server thread, so it
  // appends under the lock and wakes any waiter. The thread starts last, once state exists.
  RunningDirectory() {
    config.expiryMs = 300;
    std::strcpy(config.bindAddress, "127.0.0.1");
    config.port = 0;
    socket = directory::openDirectorySocket(config, port);
    state = std::make_unique<DirectoryState>(config, [this](const std::string& line) {
      std::lock_guard hold(lock);
      log.push_back(line);
      changed.notify_all();
    });
    server = std::thread([this] { directory::runDirectory(*state, socket, stop); });
  }
  // stop is set before join so runDirectory can return, and the socket is closed only after join,
  // so the loop never uses a closed descriptor.
  ~RunningDirectory() override {
    stop = true;
    server.join();
    discovery::closeUdpSocket(socket);
  }
  // rfind at position 0 tests whether a line begins with start. The wait returns false if no such
  // line appears within kPatienceMs.
  bool waitForLog(const std::string& start) {
    std::unique_lock hold(lock);
    return changed.wait_for(hold, std::chrono::milliseconds(testing::kPatienceMs), [&] {
      for (const auto& line : log) {
        if (line.rfind(start, 0) == 0) return true;
      }
      return false;
    });
  }

  DirectoryConfig config;
  std::uint16_t port = 0;
  int socket = -1;
  std::unique_ptr<DirectoryState> state;
  std::atomic<bool> stop{false};
  std::thread server;
  std::mutex lock;
  std::condition_variable changed;
  std::vector<std::string> log;
};

// With an empty host IP, the game is listed under the loopback source address and the TCP port
// 6000 passed in. The browser's directory request then yields one Internet row showing 2/4
// players. The test sends no refresh after that, so the 300 ms expiry must remove the game.
TEST_F(RunningDirectory, BrowserFindsAPublicGameThenItExpires) {
  ASSERT_GE(socket, 0);
  Settings settings;
  std::strcpy(settings.netName, "Partie");
  std::snprintf(settings.master, sizeof settings.master, "127.0.0.1:%u", unsigned{port});
  PlayerTable players;
  players.playerCount = 2;
  players.maxPlayers = 4;
  DiscoveryConfig discovery;
  ASSERT_TRUE(registerWithDirectory(discovery, settings, players, 6000, true));
  ASSERT_TRUE(waitForLog("registered 127.0.0.1:6000"));

  testing::CollectingSink sink;  // outlives the receive thread
  BrowserSockets browser;
  ASSERT_TRUE(openBrowserSockets(browser));
  startBrowserReceive(browser, sink);
  sendDirectoryRequest(browser, discovery, settings.master);
  ASSERT_TRUE(sink.waitForRows(1));
  EXPECT_EQ(sink.appended()[0].first, Internet);
  EXPECT_EQ(sink.appended()[0].second,
            (ServerRow{"Partie", "127.0.0.1:6000", "2/4", "N=00/H=00"}));
  closeBrowserSockets(browser);

  EXPECT_TRUE(waitForLog("expired 127.0.0.1:6000"));
}

// The unregistration comes from the same loopback source as the registration, so the directory
// accepts it and logs it.
TEST_F(RunningDirectory, UnregistrationAtStopIsLogged) {
  ASSERT_GE(socket, 0);
  Settings settings;
  std::snprintf(settings.master, sizeof settings.master, "127.0.0.1:%u", unsigned{port});
  PlayerTable players;
  DiscoveryConfig discovery;
  ASSERT_TRUE(registerWithDirectory(discovery, settings, players, 6001, true));
  ASSERT_TRUE(registerWithDirectory(discovery, settings, players, 6001, false));
  EXPECT_TRUE(waitForLog("unregistered 127.0.0.1:6001"));
}

}  // namespace
}  // namespace pilezo2
