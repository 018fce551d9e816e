#pragma once
// Addresses typed by players or read from files: "host" or "host:port".
#include <netinet/in.h>

#include <cstddef>
#include <cstdint>

namespace pilezo2::net {

inline constexpr std::uint16_t kDefaultGamePort = 5002;
inline constexpr int kJoinAddressBytes = 32;

// `host` (hostBytes long) gets the text before the first colon, cut to fit; `port`, when
// not null, the leading decimal digits after the colon (0 when none, kept to 16 bits)
// or defaultPort without a colon. `text` itself is cut at the colon.
void parseAddress(char* text, char* host, std::size_t hostBytes, std::uint16_t* port,
                  std::uint16_t defaultPort);
// A text starting with a digit is taken as dotted IPv4 without any lookup (an invalid one
// gives an address that later fails to connect); otherwise the first IPv4 address of the
// name. 0, or -1 when the lookup finds nothing.
int resolveHost(const char* text, in_addr* address);

}  // namespace pilezo2::net
