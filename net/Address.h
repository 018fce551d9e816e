#pragma once
// Addresses typed by players or read from files: "host" or "host:port". One reader for
// every use (joining, refreshing a row, the directory), so an address means the same
// wherever it is written.
#include <netinet/in.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pilezo2::net {

inline constexpr std::uint16_t kDefaultGamePort = 5002;
inline constexpr int kJoinAddressBytes = 32;

struct HostPort {
  std::string host;
  std::uint16_t port = 0;
};

// Host is the text before the first colon; the port is what follows it, which must be a
// number from 1 to 65535, or defaultPort when there is no colon. Nothing for any other
// port text: a port is refused, never wrapped to 16 bits.
std::optional<HostPort> parseAddress(std::string_view text, std::uint16_t defaultPort);
// A host starting with a digit is a numeric address, in any form the classic resolver
// takes ("192.168.0.1", "127.1"), read without a lookup; one that is not gives no
// address rather than 255.255.255.255, which a datagram would take for broadcast.
// Otherwise the name is looked up and its first IPv4 address taken. The address comes
// back in network byte order; false when there is none.
bool lookupHost(const std::string& host, std::uint32_t& networkAddress);
// lookupHost into a socket address: 0, or -1 when there is none.
int resolveHost(const char* text, in_addr* address);

}  // namespace pilezo2::net
