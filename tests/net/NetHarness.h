/*
 * Builds whole copies of the game for network tests, plus the helpers that drive them. Copy wires
 * a Game to a RecordingLog, a TickingWindow and a NetSession, shortens the session's waits and
 * binds it to loopback. createServer and joinGame set up the player table before starting the
 * session. Tests then poll with eventually until server and client agree, reading the table only
 * through Copy::table under its lock, since the session and ticker threads write to it meanwhile.
 */
#pragma once
// Copies of the game wired for network tests: a log that records its lines, a window
// that runs the countdown at once, short waits, and sessions bound to 127.0.0.1.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "tests/support/QuietGame.h"
#include "net/LogTexts.h"
#include "net/NetSession.h"

namespace pilezo2::net::testing {

// Keeps every logged line with its colour. The lock is needed because network threads log while
// the test thread reads.
class RecordingLog : public MessageLog {
 public:
  void addMessage(const char* text, ColorRef colour) override {
    std::lock_guard<std::mutex> hold(lock_);
    lines_.push_back({text, colour});
  }
  int count(const std::string& text) const {
    std::lock_guard<std::mutex> hold(lock_);
    int n = 0;
    for (const auto& line : lines_) n += line.first == text ? 1 : 0;
    return n;
  }
  bool has(const std::string& text) const { return count(text) > 0; }
  ColorRef colourOf(const std::string& text) const {
    std::lock_guard<std::mutex> hold(lock_);
    for (const auto& line : lines_) {
      if (line.first == text) return line.second;
    }
    // When no line matched, a value with all bits set is returned as the not-found answer.
    return 0xFFFFFFFF;
  }
  std::vector<std::string> lines() const {
    std::lock_guard<std::mutex> hold(lock_);
    std::vector<std::string> out;
    for (const auto& line : lines_) out.push_back(line.first);
    return out;
  }

 private:
  mutable std::mutex lock_;
  std::vector<std::pair<std::string, ColorRef>> lines_;
};

// Stands in for the window thread's countdown timer, ticking every few milliseconds.
class TickingWindow : public WindowPort {
 public:
  // ticker_ is declared after the two flags, and members start in declaration order, so the thread
  // only starts once ticking_ and quit_ exist.
  explicit TickingWindow(Game& game) : game_(game), ticker_([this] { run(); }) {}
  ~TickingWindow() override { stop(); }
  void startCountdownTimer() override { ticking_ = true; }
  void stopCountdownTimer() override { ticking_ = false; }
  void stop() {
    quit_ = true;
    if (ticker_.joinable()) ticker_.join();
  }

 private:
  // Calls countdownTick every 2 ms while the game has asked for the timer, until stop sets quit_.
  void run() {
    while (!quit_) {
      if (ticking_) countdownTick(game_);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  Game& game_;
  std::atomic<bool> ticking_{false};
  std::atomic<bool> quit_{false};
  std::thread ticker_;
};

// Checks the condition every 2 ms until it holds or limitMs passes, then checks once more, so a
// change during the last sleep still counts.
inline bool eventually(const std::function<bool()>& condition, int limitMs = 15000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return condition();
}

struct Copy {
  Game game;
  RecordingLog log;
  // window and session take game by reference, so they are declared after it.
  TickingWindow window{game};
  NetSession session{game};

  explicit Copy(const char* name) {
    game.log = &log;
    game.window = &window;
    game.network = &session;
    std::strncpy(game.players.local().name, name, kNameBytes - 1);
    std::strcpy(game.settings.netName, "Salon");
    pilezo2::testing::quietGame(game);
    session.timings.pollWaitMs = 2;
    session.timings.idleSleepMs = 3;
    session.timings.acceptWaitMs = 5;
    session.bindAddress = htonl(INADDR_LOOPBACK);
  }
  // Stops the ticker first so it no longer touches the game, then the network and its threads,
  // then the game thread, all before the members are destroyed.
  ~Copy() {
    window.stop();
    session.stopNetwork();
    session.joinThreads();
    stopGameThread(game);
  }

  // Runs read under the table lock and returns its result. Setup lambdas return 0 only so that
  // auto has a type.
  template <class Read>
  auto table(Read read) {
    std::lock_guard<std::mutex> hold(game.players.lock);
    return read(game.players);
  }
  int playerCount() { return table([](PlayerTable& t) { return int{t.playerCount}; }); }
  std::string nameAt(int slot) { return table([slot](PlayerTable& t) { return std::string(t.slots[slot].name); }); }
  int slotNamed(const std::string& name) {
    return table([&](PlayerTable& t) {
      for (int i = 0; i < t.playerCount; ++i) {
        if (name == t.slots[i].name) return i;
      }
      return -1;
    });
  }
  bool playing() { return table([](PlayerTable& t) { return t.local().playing != 0; }); }
};

inline std::uint16_t createServer(Copy& server, std::uint8_t maxPlayers) {
  server.table([&](PlayerTable& t) {
    t.maxPlayers = maxPlayers;
    t.playerCount = 1;
    t.local().id = 0;
    t.local().ready = 0;
    return 0;
  });
  // startServerOn is given 0, and listeningPort reports the port actually listened on.
  EXPECT_EQ(server.session.startServerOn(0), 0);
  return server.session.listeningPort();
}

inline void joinGame(Copy& client, std::uint16_t port) {
  client.table([](PlayerTable& t) {
    // The client starts with no players; the Welcome fills the table, which joinAndWait then waits
    // for.
    t.maxPlayers = 1;
    t.playerCount = 0;
    t.local().ready = 0;
    return 0;
  });
  EXPECT_EQ(client.session.joinServerAt("127.0.0.1", port), 0);
}

// Joins and waits until the server has admitted the client and the client has the table.
inline void joinAndWait(Copy& client, Copy& server, std::uint16_t port, int expectedCount) {
  joinGame(client, port);
  ASSERT_TRUE(eventually([&] { return client.playerCount() == expectedCount && server.playerCount() == expectedCount; }));
}

// Drops pieces until the copy's player has lost; the real game thread locks them.
inline void topOut(Copy& copy) {
  // Each round drops one piece: it waits up to 2 s for fastDrop to clear, releases the key, and
  // stops once the local player has lost.
  ASSERT_TRUE(eventually([&] {
    // Held until the piece has landed, then let go so the next one may drop.
    applyAction(copy.game, MoveFall);
    eventually([&] { return !copy.game.fastDrop.load(); }, 2000);
    releaseDropKey(copy.game);
    return copy.table([](PlayerTable& t) { return t.local().lost != 0; });
  }));
}

}  // namespace pilezo2::net::testing
