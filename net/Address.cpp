#include "net/Address.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cstring>

namespace pilezo2::net {

void parseAddress(char* text, char* host, std::size_t hostBytes, std::uint16_t* port,
                  std::uint16_t defaultPort) {
  char* colon = std::strchr(text, ':');
  std::uint16_t value = defaultPort;
  if (colon != nullptr) {
    *colon = '\0';
    std::uint32_t digits = 0;
    for (const char* p = colon + 1; *p >= '0' && *p <= '9'; ++p) digits = (digits * 10 + (*p - '0')) & 0xFFFFu;
    value = static_cast<std::uint16_t>(digits);
  }
  if (hostBytes > 0) {
    std::strncpy(host, text, hostBytes - 1);
    host[hostBytes - 1] = '\0';
  }
  if (port != nullptr) *port = value;
}

int resolveHost(const char* text, in_addr* address) {
  if (text[0] >= '0' && text[0] <= '9') {
    address->s_addr = inet_addr(text);
    return 0;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(text, nullptr, &hints, &found) != 0 || found == nullptr) return -1;
  *address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
  freeaddrinfo(found);
  return 0;
}

}  // namespace pilezo2::net
