// Load on one server over loopback: seven clients playing matches, junk connections of
// every kind and a stream of status-page requests, for a bounded time. Exits 0 when the
// players stayed connected and no descriptor leaked.
#include <arpa/inet.h>
#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "net/NetSession.h"

namespace pilezo2::net {
namespace {

using Clock = std::chrono::steady_clock;
// Seven clients plus the server make eight Player objects, which matches the server's maxPlayers
// of 8 set below.
constexpr int kClients = 7;
constexpr int kJunkConnections = 200;
constexpr int kPageRequests = 1000;

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The window thread's countdown timer.
class Ticker : public WindowPort {
 public:
  // thread_ is declared last, so game_, on_ and quit_ are initialised before run starts on the new
  // thread.
  explicit Ticker(Game& game) : game_(game), thread_([this] { run(); }) {}
  ~Ticker() override { stop(); }
  void startCountdownTimer() override { on_ = true; }
  void stopCountdownTimer() override { on_ = false; }
  // After the first join the thread is no longer joinable, so the destructor's second call only
  // sets quit_.
  void stop() {
    quit_ = true;
    if (thread_.joinable()) thread_.join();
  }

 private:
  void run() {
    while (!quit_) {
      if (on_) countdownTick(game_);
      sleepMs(50);
    }
  }
  Game& game_;
  std::atomic<bool> on_{false}, quit_{false};
  std::thread thread_;
};

// Members are built in order: game first, then ticker and session, which both hold references to
// it.
struct Player {
  Game game;
  Ticker ticker{game};
  NetSession session{game};
  explicit Player(const std::string& name) {
    game.network = &session;
    game.window = &ticker;
    std::strncpy(game.players.local().name, name.c_str(), kNameBytes - 1);
    game.settings.downWait = 0;
    game.settings.netHeight = 10;
    game.gameOverHoldMs = 100;
    session.bindAddress = htonl(INADDR_LOOPBACK);
  }
  // Stops the ticker, then the network threads, then the game thread, all before the members are
  // destroyed.
  ~Player() {
    ticker.stop();
    session.stopNetwork();
    session.joinThreads();
    stopGameThread(game);
  }
  // The player table is read under its lock, because the session and game threads also change it.
  int count() {
    std::lock_guard<std::mutex> hold(game.players.lock);
    return game.players.playerCount;
  }
  bool playing() {
    std::lock_guard<std::mutex> hold(game.players.lock);
    return game.players.local().playing != 0;
  }
  bool ready() {
    std::lock_guard<std::mutex> hold(game.players.lock);
    return game.players.local().ready != 0;
  }
};

// Counts the entries in /proc/self/fd, so a rise between the before and after counts means a
// descriptor stayed open. If the directory cannot be opened, the result is -3.
int openDescriptors() {
  int count = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (readdir(dir) != nullptr) ++count;
    closedir(dir);
  }
  return count - 3;  // ".", ".." and the listing's own descriptor
}

int connectTo(std::uint16_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Reads until the peer closes, an error occurs, or limitMs passes; polling in 20 ms slices keeps
// the limit checked even when nothing arrives.
std::string readAll(int fd, int limitMs) {
  std::string out;
  const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
  while (Clock::now() < end) {
    pollfd entry{fd, POLLIN, 0};
    if (poll(&entry, 1, 20) <= 0) continue;
    char chunk[2048];
    const ssize_t got = recv(fd, chunk, sizeof chunk, 0);
    if (got <= 0) break;
    out.append(chunk, static_cast<std::size_t>(got));
  }
  return out;
}

// Silent, half frames, slow bytes, bad lengths, random bytes, unknown types.
void junkConnection(std::uint16_t port, int kind, std::mt19937& random) {
  const int fd = connectTo(port);
  if (fd < 0) return;
  std::string bytes;
  // kind % 6 picks the pattern in the order of the comment above, so across 200 connections each
  // pattern runs 33 or 34 times.
  switch (kind % 6) {
    case 0: break;
    case 1: bytes = std::string("\x20\x00\x00Half", 7); break;
    case 2:
      // Twenty single bytes sent 100 ms apart keep the connection trickling for about two seconds.
      for (int i = 0; i < 20; ++i) {
        send(fd, "\x05", 1, MSG_NOSIGNAL);
        sleepMs(100);
      }
      break;
    case 3: bytes = std::string("\xFF\xFF", 2); break;
    case 4:
      for (int i = 0; i < 600; ++i) bytes += static_cast<char>(random());
      break;
    case 5: bytes = std::string("\x02\x00\x0C\x01", 4); break;
  }
  if (!bytes.empty()) send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  // Waits up to 2.5 s for whatever the server sends back, or for it to close the connection.
  readAll(fd, 2500);
  close(fd);
}

int run(int seconds) {
  std::vector<std::unique_ptr<Player>> players;
  for (int i = 0; i <= kClients; ++i) players.push_back(std::make_unique<Player>("Joueur" + std::to_string(i)));
  Player& server = *players[0];
  {
    std::lock_guard<std::mutex> hold(server.game.players.lock);
    server.game.players.maxPlayers = 8;
    server.game.players.playerCount = 1;
  }
  // Port 0 is requested and the bound port is read back below. Returning 2 distinguishes a server
  // that could not start from a failed run, which returns 1.
  if (server.session.startServerOn(0) != 0) return 2;
  const std::uint16_t port = server.session.listeningPort();
  for (int i = 1; i <= kClients; ++i) {
    {
      std::lock_guard<std::mutex> hold(players[i]->game.players.lock);
      players[i]->game.players.maxPlayers = 1;
    }
    players[i]->session.joinServerAt("127.0.0.1", port);
    // Clients join one at a time: client i waits up to 10 s for its table to show i+1 players, so
    // the third client waits for 4.
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (players[i]->count() != i + 1 && Clock::now() < end) sleepMs(10);
  }
  sleepMs(500);
  const int descriptorsBefore = openDescriptors();
  std::printf("server on 127.0.0.1:%u, %d players, %d descriptors\n", port, server.count(), descriptorsBefore);

  const auto deadline = Clock::now() + std::chrono::seconds(seconds);
  std::atomic<bool> done{false};
  std::atomic<int> matches{0};
  std::vector<std::thread> threads;
  for (auto& player : players) {
    threads.emplace_back([&, p = player.get()] {
      std::mt19937 random(static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p)));
      while (!done) {
        // An idle player toggles ready only when no countdown is running, and only the server's
        // toggles count as matches started.
        if (!p->playing() && !p->ready() && p->game.countdown == 0) {
          toggleReady(p->game);
          if (p == players[0].get()) ++matches;
        } else if (p->playing() && random() % 4 == 0) {
          applyAction(p->game, MoveFall);
          sleepMs(60);
          releaseDropKey(p->game);
        }
        sleepMs(40 + static_cast<int>(random() % 80));
      }
    });
  }
  std::atomic<int> junkDone{0};
  threads.emplace_back([&] {
    std::mt19937 random(7);
    std::vector<std::thread> batch;
    // Spreads the junk connections over 80% of the run; for 60 s the gap is 48000/200 = 240 ms.
    const auto gap = std::chrono::milliseconds(seconds * 1000 * 8 / 10 / kJunkConnections);
    for (int i = 0; i < kJunkConnections && !done; ++i) {
      batch.emplace_back([&, i] {
        std::mt19937 own(static_cast<unsigned>(i));
        junkConnection(port, i, own);
        ++junkDone;
      });
      std::this_thread::sleep_for(gap);
      // Joining each batch of 32 keeps the number of live junk threads bounded.
      if (batch.size() >= 32) {
        for (auto& t : batch) t.join();
        batch.clear();
      }
    }
    for (auto& t : batch) t.join();
  });
  std::atomic<int> pagesAnswered{0}, pagesExact{0}, pagesRefused{0};
  threads.emplace_back([&] {
    // Spreads the requests over 60% of the run; for 60 s the gap is 36 ms, on top of each
    // request's own wait of up to 3 s.
    const auto gap = std::chrono::microseconds(seconds * 1000000LL * 6 / 10 / kPageRequests);
    for (int i = 0; i < kPageRequests && !done; ++i) {
      const int fd = connectTo(port);
      if (fd >= 0) {
        send(fd, "GET / HTTP/1.0\r\n\r\n", 18, MSG_NOSIGNAL);
        const std::string answer = readAll(fd, 3000);
        close(fd);
        const std::size_t split = answer.find("\r\n\r\n");
        const std::size_t length = answer.find("Content-Length: ");
        if (split == std::string::npos || length == std::string::npos) {
          ++pagesRefused;  // the one free slot was taken: closed at once
        } else {
          ++pagesAnswered;
          // "Content-Length: " is 16 characters long, so stoul parses the number that follows it.
          // The answer counts as exact when that number equals the body, meaning the bytes after
          // the blank line.
          if (std::stoul(answer.substr(length + 16)) == answer.size() - split - 4) ++pagesExact;
        }
      }
      std::this_thread::sleep_for(gap);
    }
  });
  while (Clock::now() < deadline) sleepMs(100);
  // Every loop checks done, so setting it ends the player threads and cuts short any junk
  // connections or page requests not yet made.
  done = true;
  for (auto& t : threads) t.join();

  bool allConnected = true;
  for (int i = 1; i <= kClients; ++i) allConnected = allConnected && !players[i]->session.stopped();
  // Gives the server up to 5 s to show all eight players again, then waits 300 ms more before
  // counting descriptors.
  const auto settle = Clock::now() + std::chrono::seconds(5);
  while (server.count() != kClients + 1 && Clock::now() < settle) sleepMs(50);
  sleepMs(300);
  const int descriptorsAfter = openDescriptors();
  std::printf("matches started %d; junk connections %d; pages answered %d (exact length %d), refused %d\n",
              matches.load(), junkDone.load(), pagesAnswered.load(), pagesExact.load(), pagesRefused.load());
  std::printf("players connected: %s, server table %d; descriptors %d -> %d\n", allConnected ? "all" : "NOT ALL",
              server.count(), descriptorsBefore, descriptorsAfter);
  // Refused pages do not fail the run, and the descriptor count may fall but must not rise.
  const bool ok = allConnected && server.count() == kClients + 1 && descriptorsAfter <= descriptorsBefore &&
                  pagesAnswered == pagesExact;
  std::printf("%s\n", ok ? "OK" : "FAILED");
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace pilezo2::net

int main(int argc, char** argv) {
  // The run lasts argv[1] seconds with a minimum of 5, or 60 when no argument is given; a
  // non-numeric argument reads as 0 and so becomes 5.
  const int seconds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 60;
  return pilezo2::net::run(seconds);
}
