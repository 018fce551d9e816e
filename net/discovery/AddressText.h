#pragma once
// Host and port texts as the browser and the registration use them: "host" or
// "host:port", where host is a dotted IPv4 address or a machine name.
#include <cstdint>
#include <string>

namespace pilezo2::discovery {

struct HostPort {
  std::string host;
  std::uint16_t port = 0;
};

// Host is the text before the first colon; the port is the leading digits after it (0
// when there are none, kept to 16 bits), or defaultPort when there is no colon.
HostPort splitAddress(const std::string& text, std::uint16_t defaultPort);
// A text starting with a digit is taken as a dotted address without any lookup;
// otherwise the name is looked up and its first IPv4 address taken. The address comes
// back in network byte order; false when there is none.
bool lookupHost(const std::string& host, std::uint32_t& address);
std::string dottedText(std::uint32_t networkAddress);

}  // namespace pilezo2::discovery
