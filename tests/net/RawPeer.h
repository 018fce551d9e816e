/*
 * Opens one blocking TCP connection to a loopback port, sends raw bytes, and reads replies until
 * the server closes the connection or a time limit passes. frame adds the two-byte length, low
 * byte first.
 */
#pragma once
// A plain TCP peer on 127.0.0.1 that sends exactly the bytes a test gives it.
#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace pilezo2::net::testing {

class RawPeer {
 public:
  explicit RawPeer(std::uint16_t port) {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A failed connect is kept in connected_ rather than thrown; tests check connected() first.
    connected_ = ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawPeer() { close(socket_); }
  RawPeer(const RawPeer&) = delete;
  RawPeer& operator=(const RawPeer&) = delete;

  bool connected() const { return connected_; }
  // MSG_NOSIGNAL makes a send to a closed socket fail instead of raising SIGPIPE.
  void send(const std::string& bytes) { ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
  // Everything until the server closes the connection, or what came within the limit.
  std::string readUntilClosed(int limitMs = 10000) {
    std::string out;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (std::chrono::steady_clock::now() < end) {
      pollfd entry{socket_, POLLIN, 0};
      // Polls in 10 ms slices so the deadline is checked again between waits.
      if (poll(&entry, 1, 10) <= 0) continue;
      char chunk[1024];
      const ssize_t got = recv(socket_, chunk, sizeof chunk, 0);
      // recv returns 0 once the server has closed; that or an error ends the read.
      if (got <= 0) {
        closed_ = true;
        break;
      }
      out.append(chunk, static_cast<std::size_t>(got));
    }
    return out;
  }
  bool closedByServer() const { return closed_; }

 private:
  int socket_ = -1;
  bool connected_ = false;
  bool closed_ = false;
};

// A 7-byte body gets the prefix 7, 0.
inline std::string frame(const std::string& body) {
  return std::string{static_cast<char>(body.size() & 0xFF), static_cast<char>(body.size() >> 8)} + body;
}

}  // namespace pilezo2::net::testing
