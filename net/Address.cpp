/*
 * Turns address text into a host and a port, and a host into an IPv4 address in network byte
 * order. Text starting with a digit is parsed numerically; anything else goes through a name
 * lookup. resolveHost wraps that lookup for socket code.
 */
#include "net/Address.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include "base/settings/Settings.h"

namespace pilezo2::net {

std::optional<HostPort> parseAddress(std::string_view text, std::uint16_t defaultPort) {
  const std::size_t colon = text.find(':');
  // With no colon the whole text is the host, so an empty text gives an empty host, which
  // lookupHost refuses.
  if (colon == std::string_view::npos) return HostPort{std::string(text), defaultPort};
  const auto port = portFromText(text.substr(colon + 1));
  // A bad port refuses the whole address, for example "host:70000", rather than falling back to
  // the default.
  if (!port) return std::nullopt;
  return HostPort{std::string(text.substr(0, colon)), *port};
}

bool lookupHost(const std::string& host, std::uint32_t& networkAddress) {
  if (host.empty()) return false;
  if (host[0] >= '0' && host[0] <= '9') {
    in_addr parsed{};
    // inet_aton returns 0 for text it cannot read.
    if (inet_aton(host.c_str(), &parsed) == 0) return false;
    networkAddress = parsed.s_addr;
    return true;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return false;
  // Only the first result is used.
  networkAddress = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
  freeaddrinfo(found);
  return true;
}

int resolveHost(const char* text, in_addr* address) {
  std::uint32_t found = 0;
  if (!lookupHost(text, found)) return -1;
  address->s_addr = found;
  return 0;
}

}  // namespace pilezo2::net
