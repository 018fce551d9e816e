#pragma once
// Where discovery datagrams go. The program keeps the defaults; tests put everything on
// loopback addresses and free ports so that nothing leaves the machine.
#include <cstdint>

#include "net/discovery/Datagrams.h"

namespace pilezo2 {

struct DiscoveryConfig {
  // UDP port of the LAN responders, and where queries and refreshes are sent.
  std::uint16_t udpPort = kDiscoveryPort;
  // The directory's port when "Master" names none.
  std::uint16_t directoryPort = kDiscoveryPort;
  char broadcastAddress[16] = "255.255.255.255";
  char responderBindAddress[16] = "0.0.0.0";
};

}  // namespace pilezo2
