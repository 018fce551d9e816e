// The server's two threads: one accepts connections, one polls every client in turn.
#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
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

void NetSession::serveWithoutListening() {
  std::lock_guard<std::mutex> hold(table_.lock);
  table_.isServer = true;
  netStopped_ = false;
}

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

// One thread serves every client. A pass is a window as long as the one-by-one polls of
// an idle pass (a wait, then a sleep); frames are served the moment they arrive within
// it, so a Board is relayed at once whatever the number of players, and each
// connection that has not said Hello is charged one empty poll per window.
void NetSession::pollThread() {
  struct Watched {
    int slot;
    std::uint64_t serial;
  };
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
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(timings.pollWaitMs + timings.idleSleepMs);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (netStopped_ || left.count() <= 0) break;
      pollfd waits[kPlayerSlots];
      Watched watched[kPlayerSlots];
      int count = 0;
      {
        std::lock_guard<std::mutex> hold(table_.lock);
        for (int slot = 1; slot < table_.playerCount; ++slot) {
          if (table_.slots[slot].connection < 0) continue;
          waits[count] = pollfd{table_.slots[slot].connection, POLLIN, 0};
          watched[count++] = Watched{slot, connections_[slot].serial};
        }
      }
      // New connections join the watch at the next round, so a round stays short.
      const int wait = static_cast<int>(std::min<long long>(left.count(), timings.pollWaitMs));
      if (count == 0) {
        sleepMs(wait);
        continue;
      }
      if (poll(waits, static_cast<nfds_t>(count), wait) <= 0) continue;
      for (int i = 0; i < count && !netStopped_; ++i) {
        if (waits[i].revents == 0) continue;
        int slot = -1;
        {
          std::lock_guard<std::mutex> hold(table_.lock);
          for (int s = 1; s < table_.playerCount; ++s) {
            if (connections_[s].serial == watched[i].serial) slot = s;
          }
        }
        if (slot > 0) serveConnection(slot, false);
      }
    }
    if (!netStopped_) chargeIdlePolls();
  }
  --netThreads_;
}

void NetSession::chargeIdlePolls() {
  std::unique_lock<std::mutex> hold(table_.lock);
  for (int slot = 1; slot < table_.playerCount;) {
    PlayerEntry& entry = table_.slots[slot];
    if (entry.id != 0 || entry.connection < 0) {
      ++slot;
      continue;
    }
    if (entry.idlePolls < kIdlePollLimit - 1) {
      ++entry.idlePolls;
      ++slot;
      continue;
    }
    AfterLock after;
    removeSlotLocked(slot, after);  // the next slot moves into this one
    hold.unlock();
    apply(after);
    hold.lock();
  }
}

PollOutcome NetSession::serveConnection(int slot, bool chargeIdle) {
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
  if (chargeIdle && entry.id == 0) {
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
