// How long a client's Board takes to reach every other copy of the match, with the
// server's poll thread at its real waits (a 150 ms window: 50 ms wait, 100 ms pause).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "net/NetSession.h"

namespace pilezo2::net {
namespace {

// Counts the miniatures rebuilt: one per Board received about another player.
class CountingView : public GameView {
 public:
  // The network thread increments this counter while the benchmark thread reads it, hence the
  // atomic.
  void rebuildOpponentBoard(int) override { ++rebuilt; }
  std::atomic<int> rebuilt{0};
};

// One participant of the match. `game` is declared before `session`, so it is fully constructed
// before the session receives a reference to it.
struct BenchCopy {
  Game game;
  CountingView view;
  NetSession session{game};
  explicit BenchCopy(const std::string& name) {
    game.view = &view;
    game.network = &session;
    std::strncpy(game.players.local().name, name.c_str(), kNameBytes - 1);
    // Bound to loopback, so the measured delay is that of the local stack and the poll thread, not
    // of a real network.
    session.bindAddress = htonl(INADDR_LOOPBACK);
  }
  int count() {
    // The player table is shared with the network thread, so the count is read under its lock.
    std::lock_guard<std::mutex> hold(game.players.lock);
    return game.players.playerCount;
  }
};

// Polls every 200 µs until `done` holds, and returns false once limitMs has passed. This polling
// step adds up to about 0.2 ms to each measured delay.
bool waitFor(const std::function<bool()>& done, int limitMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

void relayDelay(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<BenchCopy>> copies;
  for (int i = 0; i < players; ++i) copies.push_back(std::make_unique<BenchCopy>("P" + std::to_string(i)));
  // Copy 0 hosts the match; its player count starts at 1, for itself.
  BenchCopy& server = *copies[0];
  {
    std::lock_guard<std::mutex> hold(server.game.players.lock);
    server.game.players.maxPlayers = 8;
    server.game.players.playerCount = 1;
  }
  server.session.startServerOn(0);
  const std::uint16_t port = server.session.listeningPort();
  for (int i = 1; i < players; ++i) {
    {
      std::lock_guard<std::mutex> hold(copies[i]->game.players.lock);
      copies[i]->game.players.maxPlayers = 1;
    }
    copies[i]->session.joinServerAt("127.0.0.1", port);
    // Clients join one at a time. Join i counts as finished only when both the new client and the
    // server see i + 1 players, so a failed join stops the benchmark here.
    if (!waitFor([&] { return copies[i]->count() == i + 1 && server.count() == i + 1; }, 10000)) {
      state.SkipWithError("join failed");
      return;
    }
  }
  // The sender must know every later joiner before it reports, or its Board could miss some of
  // them. The result is not checked; a miss shows up later as "board lost".
  waitFor([&] { return copies[1]->count() == players; }, 10000);
  BenchCopy& sender = *copies[1];
  for (auto _ : state) {
    std::vector<int> before;
    // Counters are captured before sending, so an arrival is any increase over them, whatever
    // their earlier values were.
    for (auto& copy : copies) before.push_back(copy->view.rebuilt.load());
    const auto start = std::chrono::steady_clock::now();
    sender.session.reportBoard(0);
    const bool arrived = waitFor(
        [&] {
          for (int i = 0; i < players; ++i) {
            // The sender is skipped; the server counts as a receiver like every other copy.
            if (i != 1 && copies[i]->view.rebuilt.load() == before[i]) return false;
          }
          return true;
        },
        5000);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    if (!arrived) {
      state.SkipWithError("board lost");
      break;
    }
    // With manual time, only the delay from report to last arrival counts, not the snapshot taken
    // before it.
    state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
  }
  // Clients stop before the server, in reverse order of creation.
  for (auto it = copies.rbegin(); it != copies.rend(); ++it) (*it)->session.stopNetwork();
}

BENCHMARK(relayDelay)->Arg(2)->Arg(4)->Arg(8)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pilezo2::net
