#pragma once
// Helpers for tests that talk UDP over 127.0.0.1 only.
#include <arpa/inet.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Ports.h"
#include "net/discovery/ServerBrowser.h"
#include "net/discovery/UdpSocket.h"

namespace pilezo2::testing {

// Long enough for a loaded CI machine; a passing test never waits this long.
inline constexpr int kPatienceMs = 10000;

inline std::uint32_t loopback() { return htonl(INADDR_LOOPBACK); }

// A socket bound to 127.0.0.1 on a free port, standing in for a peer.
class Probe {
 public:
  Probe() {
    socket_ = discovery::openUdpSocket(false);
    port_ = discovery::bindUdpSocket(socket_, "127.0.0.1", 0);
  }
  ~Probe() { discovery::closeUdpSocket(socket_); }
  std::uint16_t port() const { return port_; }
  int socket() const { return socket_; }
  void send(std::uint16_t toPort, const std::vector<std::uint8_t>& bytes) const {
    discovery::sendDatagram(socket_, loopback(), toPort, bytes.data(), bytes.size());
  }
  // The next datagram, or an empty vector when none came in time.
  std::vector<std::uint8_t> receive(int timeoutMs = kPatienceMs) const {
    std::uint8_t buffer[600];
    std::uint32_t from = 0;
    std::uint16_t fromPort = 0;
    const long got = discovery::receiveDatagram(socket_, buffer, 512, timeoutMs, from, fromPort);
    if (got <= 0) return {};
    return std::vector<std::uint8_t>(buffer, buffer + got);
  }

 private:
  int socket_ = -1;
  std::uint16_t port_ = 0;
};

// Collects what the browser's receive thread hands over, as the dialog would.
class CollectingSink : public BrowserRowSink {
 public:
  void appendRow(int list, const ServerRow& row) override {
    std::lock_guard hold(lock_);
    appended_.emplace_back(list, row);
    changed_.notify_all();
  }
  void refreshRows(const RefreshReply& reply) override {
    std::lock_guard hold(lock_);
    refreshed_.push_back(reply);
    changed_.notify_all();
  }
  bool waitForRows(std::size_t count) {
    std::unique_lock hold(lock_);
    return changed_.wait_for(hold, std::chrono::milliseconds(kPatienceMs),
                             [&] { return appended_.size() >= count; });
  }
  bool waitForRefreshes(std::size_t count) {
    std::unique_lock hold(lock_);
    return changed_.wait_for(hold, std::chrono::milliseconds(kPatienceMs),
                             [&] { return refreshed_.size() >= count; });
  }
  std::vector<std::pair<int, ServerRow>> appended() {
    std::lock_guard hold(lock_);
    return appended_;
  }
  std::vector<RefreshReply> refreshed() {
    std::lock_guard hold(lock_);
    return refreshed_;
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<std::pair<int, ServerRow>> appended_;
  std::vector<RefreshReply> refreshed_;
};

class RecordingLog : public MessageLog {
 public:
  void addMessage(const char* text, ColorRef colour) override {
    std::lock_guard hold(lock_);
    lines.emplace_back(text, colour);
  }
  std::vector<std::pair<std::string, ColorRef>> lines;

 private:
  std::mutex lock_;
};

}  // namespace pilezo2::testing
