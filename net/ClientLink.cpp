// The client's two threads: a short one that connects, and the one that receives.
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "engine/Engine.h"
#include "net/LogTexts.h"
#include "net/NetSession.h"
#include "net/SocketIo.h"

namespace pilezo2::net {

namespace {
// The connect runs without blocking, so a stop or a new game can cancel it at once.
bool connectWithin(int socket, const sockaddr_in& address, int limitMs, const bool& cancelled,
                   std::mutex& lock) {
  setNonBlocking(socket);
  if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
  if (errno != EINPROGRESS) return false;
  constexpr int kStepMs = 50;
  for (int waited = 0; waited < limitMs; waited += kStepMs) {
    {
      std::lock_guard<std::mutex> hold(lock);
      if (cancelled) return false;
    }
    pollfd entry{socket, POLLOUT, 0};
    const int result = poll(&entry, 1, kStepMs);
    if (result < 0 && errno != EINTR) return false;
    if (result <= 0) continue;
    int error = 0;
    socklen_t size = sizeof error;
    getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size);
    return error == 0;
  }
  return false;
}
}  // namespace

void NetSession::adoptServerConnection(int socket) {
  std::lock_guard<std::mutex> hold(table_.lock);
  mainSocket_ = socket;
  stoppedByOrder_ = false;
  connections_[0].buffer.clear();
  table_.isServer = false;
  netStopped_ = false;
}

void NetSession::connectThread(int socket, sockaddr_in address) {
  if (!connectWithin(socket, address, timings.connectLimitMs, connectCancelled_, table_.lock)) {
    bool cancelled;
    {
      std::lock_guard<std::mutex> hold(table_.lock);
      cancelled = connectCancelled_;
    }
    closeSocket(socket);
    if (!cancelled) {
      log(kRed, text::kServerNotFound);
      leaveNetworkGame(game_);
    }
    return;
  }
  {
    std::lock_guard<std::mutex> hold(table_.lock);
    if (connectCancelled_) {
      closeSocket(socket);
      return;
    }
  }
  adoptServerConnection(socket);
  ++netThreads_;
  receiveThread_ = std::thread([this, socket] { receiveThread(socket); });
  game_.window->setDisconnectEnabled(true);
  log(kRed, text::kConnected);
  char name[kNameBytes];
  {
    std::lock_guard<std::mutex> hold(table_.lock);
    std::memcpy(name, table_.local().name, kNameBytes);
    name[kNameChars] = '\0';
  }
  std::lock_guard<std::mutex> hold(table_.lock);
  sendMessage(buildHello(name), 0);
}

bool NetSession::serveServerInput() {
  std::uint8_t body[kClientBodyMax];
  std::unique_lock<std::mutex> hold(table_.lock);
  if (mainSocket_ < 0) return false;
  FrameBuffer& buffer = connections_[0].buffer;
  std::size_t received = 0;
  const ReceiveResult result = receiveSome(mainSocket_, buffer.writeAt(), buffer.freeSpace(), &received);
  if (result == ReceiveResult::Closed || result == ReceiveResult::Failed) return false;
  buffer.commit(received);
  while (!netStopped_) {
    const std::uint8_t* frame = nullptr;
    std::size_t size = 0;
    const FrameStatus status = connections_[0].buffer.next(kClientRules, &frame, &size);
    if (status == FrameStatus::Incomplete) break;
    // Longer than the body buffer: the stream cannot be followed any more.
    if (status != FrameStatus::Complete) return false;
    std::memcpy(body, frame, size);
    connections_[0].buffer.consume(kLengthBytes + size);
    hold.unlock();
    handleMessage(0, body, size);
    hold.lock();
  }
  return true;
}

void NetSession::receiveThread(int socket) {
  for (;;) {
    // Stopped from outside this thread (the menu, a new game): the link was closed
    // under us, which the player hears of like any lost connection.
    // Stopped by a server's order (Full, Banned, a kick): the handler has said why.
    if (stoppedByOrder_) break;
    const bool stoppedOutside = netStopped_;
    bool failed = stoppedOutside;
    if (!failed) {
      const int ready = waitReadable(socket, timings.pollWaitMs);
      failed = ready < 0 || (ready > 0 && !serveServerInput());
    }
    if (failed) {
      stopNetwork();
      log(kRed, text::kDisconnected);
      if (stoppedOutside) {
        // The menu's disconnect or a new game: they set up what follows themselves.
        stopGameThread(game_);
        {
          std::lock_guard<std::mutex> hold(table_.lock);
          table_.playerCount = 1;
        }
        game_.view->drawOpponents();
      } else {
        leaveNetworkGame(game_);
      }
      break;
    }
  }
  {
    std::lock_guard<std::mutex> hold(table_.lock);
    if (mainSocket_ == socket) mainSocket_ = kNoSocket;
    closeSocket(socket);
  }
  --netThreads_;
}

}  // namespace pilezo2::net
