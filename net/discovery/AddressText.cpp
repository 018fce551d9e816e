/*
 * Turns an IPv4 address held in network byte order into dotted decimal text with inet_ntop; if
 * inet_ntop fails, the zeroed buffer gives an empty string.
 */
#include "net/discovery/AddressText.h"

#include <arpa/inet.h>
#include <netinet/in.h>

namespace pilezo2::discovery {

std::string dottedText(std::uint32_t networkAddress) {
  in_addr value{};
  value.s_addr = networkAddress;
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &value, text, sizeof text);
  return text;
}

}  // namespace pilezo2::discovery
