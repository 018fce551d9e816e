// The server's two threads: one accepts connections, one polls every client in turn.
#include <arpa/inet.h>
#include <sys/socket.h>

#include <chrono>
#include <cstring>
#include <string>

#include "net/NetSession.h"
#include "net/SocketIo.h"
#include "net/StatusPage.h"

namespace pilezo2::net {

namespace {
constexpr std::size_t kRequestBytes = 512;  // the rest of a browser's request, read once

void sleepMs(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
}  // namespace

int NetSession::adoptConnection(int socket, const char* address) {
  std::lock_guard<std::mutex> hold(table_.lock);
  // Nine slots: eight players and one for a connection that is about to be refused.
  if (table_.playerCount >= kPlayerSlots || netStopped_) {
    closeSocket(socket);
    return -1;
  }
  const int slot = table_.playerCount;
  PlayerEntry& entry = table_.slots[slot];
  entry = PlayerEntry{};
  std::strncpy(entry.address, address, kAddressBytes - 1);
  entry.connection = socket;
  connections_[slot].buffer.clear();
  connections_[slot].serial = nextSerial_++;
  ++table_.playerCount;
  return slot;
}

bool NetSession::connectionStillThere(int slot, std::uint64_t serial) const {
  return slot > 0 && slot < table_.playerCount && connections_[slot].serial == serial &&
         table_.slots[slot].connection >= 0;
}

void NetSession::acceptThread(int listener) {
  while (!netStopped_) {
    if (waitReadable(listener, timings.acceptWaitMs) <= 0) continue;
    while (!netStopped_) {
      sockaddr_in peer{};
      socklen_t size = sizeof peer;
      const int socket = accept4(listener, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (socket < 0) break;
      char address[kAddressBytes] = {};
      inet_ntop(AF_INET, &peer.sin_addr, address, sizeof address);
      adoptConnection(socket, address);
    }
  }
  {
    std::lock_guard<std::mutex> hold(table_.lock);
    if (mainSocket_ == listener) mainSocket_ = kNoSocket;
    closeSocket(listener);
  }
  --netThreads_;
}

void NetSession::pollThread() {
  while (!netStopped_) {
    int inUse;
    {
      std::lock_guard<std::mutex> hold(table_.lock);
      inUse = table_.playerCount;
    }
    if (inUse < 2) {
      sleepMs(timings.idleSleepMs);
      continue;
    }
    bool handled = false;
    for (int slot = 1; !netStopped_; ++slot) {
      int socket;
      {
        std::lock_guard<std::mutex> hold(table_.lock);
        if (slot >= table_.playerCount) break;
        socket = table_.slots[slot].connection;
      }
      if (socket < 0) continue;
      const int ready = waitReadable(socket, timings.pollWaitMs);
      if (netStopped_) break;
      PollOutcome outcome;
      if (ready < 0) {
        handleDeparture(slot);
        outcome = PollOutcome::Removed;
      } else {
        outcome = serveConnection(slot);
      }
      if (outcome == PollOutcome::Handled) handled = true;
    }
    if (!handled && !netStopped_) sleepMs(timings.idleSleepMs);
  }
  --netThreads_;
}

PollOutcome NetSession::serveConnection(int slot) {
  std::uint8_t body[kServerBodyMax];
  bool handled = false;
  std::unique_lock<std::mutex> hold(table_.lock);
  if (slot <= 0 || slot >= table_.playerCount || table_.slots[slot].connection < 0) return PollOutcome::Kept;
  const std::uint64_t serial = connections_[slot].serial;
  const int socket = table_.slots[slot].connection;
  FrameBuffer& buffer = connections_[slot].buffer;
  std::size_t received = 0;
  const ReceiveResult result = receiveSome(socket, buffer.writeAt(), buffer.freeSpace(), &received);
  if (result == ReceiveResult::Closed || result == ReceiveResult::Failed) {
    hold.unlock();
    handleDeparture(slot);
    return PollOutcome::Removed;
  }
  buffer.commit(received);
  for (;;) {
    FrameBuffer& frames = connections_[slot].buffer;
    const std::uint8_t* frame = nullptr;
    std::size_t size = 0;
    const FrameStatus status = frames.next(kServerRules, &frame, &size);
    if (status == FrameStatus::Incomplete) break;
    if (status == FrameStatus::HttpRequest) {
      // Read once what is left of the request, so closing does not reset the answer.
      std::uint8_t request[kRequestBytes];
      std::size_t ignored = 0;
      receiveSome(socket, request, sizeof request, &ignored);
      const std::string page = buildStatusPage(table_);
      const std::string header = buildStatusHeader(page.size());
      sendWhole(socket, reinterpret_cast<const std::uint8_t*>(header.data()), header.size());
      sendWhole(socket, reinterpret_cast<const std::uint8_t*>(page.data()), page.size());
      shutdown(socket, SHUT_WR);
      AfterLock after;
      removeSlotLocked(slot, after);
      hold.unlock();
      apply(after);
      return PollOutcome::Removed;
    }
    if (status == FrameStatus::BadLength) {
      AfterLock after;
      dropConnection(slot, after);
      hold.unlock();
      apply(after);
      return PollOutcome::Removed;
    }
    std::memcpy(body, frame, size);
    frames.consume(kLengthBytes + size);
    hold.unlock();
    handleMessage(slot, body, size);
    handled = true;
    hold.lock();
    if (!connectionStillThere(slot, serial)) return PollOutcome::Removed;
  }
  // A connection may stay silent, or send bytes that make no Hello, only so long.
  PlayerEntry& entry = table_.slots[slot];
  if (entry.id == 0) {
    if (entry.idlePolls >= kIdlePollLimit - 1) {
      AfterLock after;
      removeSlotLocked(slot, after);
      hold.unlock();
      apply(after);
      return PollOutcome::Removed;
    }
    ++entry.idlePolls;
  }
  return handled ? PollOutcome::Handled : PollOutcome::Kept;
}

}  // namespace pilezo2::net
