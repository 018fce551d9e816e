#pragma once
// The few UDP socket operations discovery needs, over POSIX sockets. Send errors are
// ignored by every caller: a lost datagram only means a missing or stale row.
#include <cstddef>
#include <cstdint>

namespace pilezo2::discovery {

inline constexpr int kNoSocket = -1;

// A fresh IPv4 UDP socket, broadcast allowed when asked; kNoSocket on failure.
int openUdpSocket(bool broadcast);
// Binds to a dotted address and port (0: any free port). Returns the port bound, or 0.
std::uint16_t bindUdpSocket(int socket, const char* dottedAddress, std::uint16_t port);
void sendDatagram(int socket, std::uint32_t networkAddress, std::uint16_t port,
                  const std::uint8_t* data, std::size_t size);
// Waits up to timeoutMs for a datagram; returns its length (0 when none came, -1 on a
// socket error). A datagram longer than `capacity` is reported as capacity + 1 so the
// caller can tell it was too long.
long receiveDatagram(int socket, std::uint8_t* buffer, std::size_t capacity, int timeoutMs,
                     std::uint32_t& senderAddress, std::uint16_t& senderPort);
void closeUdpSocket(int& socket);

}  // namespace pilezo2::discovery
