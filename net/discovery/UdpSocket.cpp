/*
 * Wraps the POSIX socket calls discovery uses; each function works on a plain descriptor, and
 * closeUdpSocket sets it back to kNoSocket, which sendDatagram then skips.
 */
#include "net/discovery/UdpSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pilezo2::discovery {

int openUdpSocket(bool broadcast) {
  const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (s < 0) return kNoSocket;
  const int on = 1;
  if (broadcast && setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
    ::close(s);
    return kNoSocket;
  }
  return s;
}

std::uint16_t bindUdpSocket(int socket, const char* dottedAddress, std::uint16_t port) {
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(port);
  if (inet_pton(AF_INET, dottedAddress, &local.sin_addr) != 1) return 0;
  // No SO_REUSEADDR: a second server on this machine must be refused the port.
  if (::bind(socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) return 0;
  socklen_t length = sizeof local;
  // Reading the name back gives the port the system chose when port 0 was asked for.
  if (getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length) != 0) return 0;
  return ntohs(local.sin_port);
}

void sendDatagram(int socket, std::uint32_t networkAddress, std::uint16_t port,
                  const std::uint8_t* data, std::size_t size) {
  if (socket == kNoSocket) return;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = networkAddress;
  (void)::sendto(socket, data, size, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to),
                 sizeof to);
}

long receiveDatagram(int socket, std::uint8_t* buffer, std::size_t capacity, int timeoutMs,
                     std::uint32_t& senderAddress, std::uint16_t& senderPort) {
  pollfd waiting{socket, POLLIN, 0};
  const int ready = ::poll(&waiting, 1, timeoutMs);
  if (ready < 0) return -1;
  if (ready == 0) return 0;
  // An error or a closed descriptor with nothing to read counts as a socket error; with data
  // waiting, the read goes ahead.
  if ((waiting.revents & (POLLERR | POLLNVAL)) != 0 && (waiting.revents & POLLIN) == 0) return -1;
  sockaddr_in from{};
  socklen_t fromLength = sizeof from;
  // MSG_TRUNC makes the kernel report the datagram's real length.
  const ssize_t got = ::recvfrom(socket, buffer, capacity, MSG_TRUNC | MSG_DONTWAIT,
                                 reinterpret_cast<sockaddr*>(&from), &fromLength);
  if (got < 0) return 0;  // an ICMP error from an earlier send; nothing to read
  senderAddress = from.sin_addr.s_addr;
  senderPort = ntohs(from.sin_port);
  // With capacity 512, a 700-byte datagram fills the buffer with its first 512 bytes and returns
  // 513.
  if (static_cast<std::size_t>(got) > capacity) return static_cast<long>(capacity) + 1;
  // An empty datagram returns 0, the same as no datagram.
  return got == 0 ? 0 : got;
}

void closeUdpSocket(int& socket) {
  if (socket != kNoSocket) ::close(socket);
  // Resetting makes a second close of the same variable do nothing.
  socket = kNoSocket;
}

}  // namespace pilezo2::discovery
