// Starting and stopping network play, and the work handlers leave for after the lock.
#include "net/NetSession.h"

#include <arpa/inet.h>
#include <sys/socket.h>

#include <chrono>
#include <cstring>

#include "engine/Engine.h"
#include "net/Address.h"
#include "net/LogTexts.h"
#include "net/SocketIo.h"

namespace pilezo2::net {

NetSession::NetSession(Game& game) : game_(game), table_(game.players) {}

// Stops before joining, so the thread loops see netStopped_ set and their sockets shut down, and
// the joins can return.
NetSession::~NetSession() {
  stopNetwork();
  joinThreads();
}

void NetSession::joinThreads() {
  // The connect thread may still hand the link to a receive thread: it goes first.
  if (connectThread_.joinable()) connectThread_.join();
  if (receiveThread_.joinable()) receiveThread_.join();
  if (acceptThread_.joinable()) acceptThread_.join();
  if (pollThread_.joinable()) pollThread_.join();
}

// Asks the kernel for the bound port, so a server started on port 0 reports the one it got. It
// returns 0 when there is no socket. The lock is held because the accept thread clears mainSocket_
// as it ends.
std::uint16_t NetSession::listeningPort() const {
  std::lock_guard<std::mutex> hold(table_.lock);
  sockaddr_in address{};
  socklen_t size = sizeof address;
  if (mainSocket_ < 0 || getsockname(mainSocket_, reinterpret_cast<sockaddr*>(&address), &size) != 0) return 0;
  return ntohs(address.sin_port);
}

void NetSession::stopNetwork() {
  bool wasServer = false;
  {
    std::lock_guard<std::mutex> hold(table_.lock);
    netStopped_ = true;
    // A connect still in progress sees this flag and does not go on to a receive thread.
    connectCancelled_ = true;
    wasServer = table_.isServer;
    // Only slots in use are touched, from slot 1 on; each closed slot is marked kNoConnection, so
    // a second stop skips it.
    const int inUse = std::min<int>(table_.playerCount, kPlayerSlots);
    for (int slot = 1; slot < inUse; ++slot) {
      PlayerEntry& entry = table_.slots[slot];
      if (entry.connection < 0) continue;
      closeSocket(entry.connection);
      entry.connection = kNoConnection;
    }
    // The thread that owns the listening socket or the link closes it when it ends;
    // shutting it down here wakes that thread without letting the number be reused
    // under it.
    shutdownSocket(mainSocket_);
  }
  // The companion and the log are called after the lock is released, so neither runs while holding
  // the table lock.
  if (wasServer) {
    if (companion != nullptr) companion->serverStopped();
    log(kRed, text::kServerStopped);
  }
  // Runs on every stop, even when no network was running.
  game_.window->setDisconnectEnabled(false);
}

// The previous session's threads are stopped and joined first, so old and new threads never share
// mainSocket_ or the table.
int NetSession::startServerOn(std::uint16_t port) {
  log(kRed, text::kInitialising);
  stopNetwork();
  joinThreads();
  log(kRed, text::kCreatingServer);
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) {
    log(kRed, text::kNoSocket);
    return -1;
  }
  setKeepAlive(listener);
  const int on = 1;
  // Lets a restart bind the same port while connections of the last server still linger.
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = bindAddress;
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    log(kRed, text::kPortTaken);
    closeSocket(listener);
    return -2;
  }
  if (listen(listener, kListenBacklog) != 0) {
    log(kRed, text::kNoListen);
    closeSocket(listener);
    return -3;
  }
  // Non-blocking, so the accept thread's inner accept4 loop breaks when the queue is empty instead
  // of waiting there.
  setNonBlocking(listener);
  {
    std::lock_guard<std::mutex> hold(table_.lock);
    // netStopped_ is cleared before the threads start; otherwise their loops would end at once.
    mainSocket_ = listener;
    table_.isServer = true;
    netStopped_ = false;
  }
  netThreads_ += 2;  // counted before they run, so a waiter never sees 0 too early
  acceptThread_ = std::thread([this, listener] { acceptThread(listener); });
  pollThread_ = std::thread([this] { pollThread(); });
  if (companion != nullptr) companion->serverStarted();
  game_.window->setDisconnectEnabled(true);
  log(kRed, text::kReady);
  log(kGrey, text::kHelpHint);
  return 0;
}

// Only the lookup and the socket are made here; the connect runs on its own thread, so 0 means
// started, not connected.
int NetSession::joinServerAt(const char* host, std::uint16_t port) {
  log(kRed, text::kInitialising);
  stopNetwork();
  joinThreads();
  game_.log->addMessageF(kRed, text::kConnectingTo, host, static_cast<int>(port));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  if (resolveHost(host, &address.sin_addr) != 0) {
    log(kRed, text::kAddressNotFound);
    leaveNetworkGame(game_);
    return -1;
  }
  const int link = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (link < 0) {
    log(kRed, text::kNoSocket);
    leaveNetworkGame(game_);
    return -2;
  }
  setKeepAlive(link);
  {
    std::lock_guard<std::mutex> hold(table_.lock);
    // Cleared under the lock before the thread starts, so a later stopNetwork still cancels this
    // connect.
    connectCancelled_ = false;
  }
  connectThread_ = std::thread([this, link, address] { connectThread(link, address); });
  return 0;
}

// Runs, without the table lock, the work a handler collected under it. The network stops first,
// the log lines follow, and the start settings are set before the countdown further down begins.
void NetSession::apply(AfterLock& after) {
  if (after.stopNetwork) {
    stoppedByOrder_ = true;
    stopNetwork();
  }
  for (int i = 0; i < after.lineCount; ++i) log(after.lines[i].colour, after.lines[i].text);
  if (after.start) {
    // The seed, level and height are set here so the countdown below starts the round with them.
    game_.random.set(after.start->seed);
    game_.level = after.start->level;
    game_.height = after.start->height;
  }
  if (after.pause) game_.pause = *after.pause;
  if (after.stopGame) stopGameThread(game_);
  if (after.winAnimation) playWinAnimation(game_);
  for (int slot = 1; slot < kPlayerSlots; ++slot) {
    // One bit per slot: rebuildSlots 0b1010 rebuilds slots 1 and 3. Bit 0 is never looked at.
    if (after.rebuildSlots & (1u << slot)) game_.view->rebuildOpponentBoard(slot);
  }
  if (after.drawOpponents) game_.view->drawOpponents();
  if (after.fitWindow) game_.window->fitWindow();
  if (after.countdown) beginCountdown(game_);
  if (after.refreshView) refreshGameView(game_);
  // showScoresUnlessBusy shows the table only while game_.busy is false; showScores shows it
  // regardless.
  if (after.showScores || (after.showScoresUnlessBusy && !game_.busy)) showScoreTable(game_, 0);
  if (after.startIfAllReady) startIfAllReady();
  // A server's order ended this copy's game (Full, Banned, a kick): nothing follows it.
  if (after.stopNetwork) leaveNetworkGame(game_);
}

}  // namespace pilezo2::net
