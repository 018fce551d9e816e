#include "net/discovery/AddressText.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace pilezo2::discovery {

HostPort splitAddress(const std::string& text, std::uint16_t defaultPort) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return HostPort{text, defaultPort};
  std::uint32_t port = 0;
  for (std::size_t i = colon + 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    port = (port * 10 + static_cast<std::uint32_t>(text[i] - '0')) & 0xFFFF;
  }
  return HostPort{text.substr(0, colon), static_cast<std::uint16_t>(port)};
}

bool lookupHost(const std::string& host, std::uint32_t& address) {
  if (host.empty()) return false;
  if (host[0] >= '0' && host[0] <= '9') {
    in_addr parsed{};
    // An invalid dotted text gives no address rather than 255.255.255.255, which a
    // send would take for the broadcast address.
    if (inet_pton(AF_INET, host.c_str(), &parsed) != 1) return false;
    address = parsed.s_addr;
    return true;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return false;
  address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
  freeaddrinfo(found);
  return true;
}

std::string dottedText(std::uint32_t networkAddress) {
  in_addr value{};
  value.s_addr = networkAddress;
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &value, text, sizeof text);
  return text;
}

}  // namespace pilezo2::discovery
