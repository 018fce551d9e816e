/*
 * Thin wrappers over POSIX socket calls. Each send and receive retries on EINTR and passes
 * MSG_DONTWAIT, and sends also pass MSG_NOSIGNAL. A send that falls short shuts the connection
 * down, so the reading side sees the stream end. Receives report data, an orderly close, nothing
 * yet, or an error as separate results.
 */
#include "net/SocketIo.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace pilezo2::net {

void setNonBlocking(int socket) {
  const int flags = fcntl(socket, F_GETFL, 0);
  // If F_GETFL fails, the socket keeps its blocking mode and no error is reported.
  if (flags >= 0) fcntl(socket, F_SETFL, flags | O_NONBLOCK);
}

void setKeepAlive(int socket) {
  const int on = 1;
  setsockopt(socket, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
}

bool sendWhole(int socket, const std::uint8_t* data, std::size_t size) {
  if (socket < 0) return false;
  ssize_t sent;
  do {
    sent = send(socket, data, size, MSG_DONTWAIT | MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  if (sent == static_cast<ssize_t>(size)) return true;
  // Part of a frame (or none, the peer's window being full) would leave the stream out
  // of step; ending the connection is the only safe way on.
  shutdown(socket, SHUT_RDWR);
  return false;
}

ReceiveResult receiveSome(int socket, std::uint8_t* into, std::size_t space, std::size_t* received) {
  *received = 0;
  // Zero space returns before recv is called, because a 0-byte recv returns 0 and would be
  // mistaken for Closed.
  if (space == 0) return ReceiveResult::Nothing;
  ssize_t got;
  do {
    got = recv(socket, into, space, MSG_DONTWAIT);
  } while (got < 0 && errno == EINTR);
  if (got > 0) {
    *received = static_cast<std::size_t>(got);
    return ReceiveResult::Data;
  }
  if (got == 0) return ReceiveResult::Closed;
  // A non-blocking read with nothing queued counts as Nothing, not Failed.
  if (errno == EAGAIN || errno == EWOULDBLOCK) return ReceiveResult::Nothing;
  return ReceiveResult::Failed;
}

int waitReadable(int socket, int milliseconds) {
  pollfd entry{socket, POLLIN, 0};
  int result;
  do {
    result = poll(&entry, 1, milliseconds);
  } while (result < 0 && errno == EINTR);
  if (result < 0) return -1;
  if (result == 0) return 0;
  // POLLNVAL means the descriptor is not open, so it is reported as an error rather than as
  // readable. A hang-up still returns 1, and the next receive reports Closed.
  if (entry.revents & POLLNVAL) return -1;
  return 1;
}

void shutdownSocket(int socket) {
  // shutdown only ends the traffic; the descriptor stays open until closeSocket. Negative handles
  // such as kNoSocket are ignored here and in closeSocket.
  if (socket >= 0) shutdown(socket, SHUT_RDWR);
}

void closeSocket(int socket) {
  if (socket >= 0) close(socket);
}

}  // namespace pilezo2::net
