/*
 * Sends one registration datagram for the current game to the directory named by the Master
 * setting. The datagram is built from the settings, the player table's counts and the game port.
 * Each call resolves the directory and opens a fresh UDP socket, sends once, and closes it.
 */
#include "net/discovery/DirectoryRegistration.h"

#include <cstring>

#include "net/Address.h"
#include "net/discovery/LanResponder.h"
#include "net/discovery/UdpSocket.h"

namespace pilezo2 {

std::size_t buildRegistrationFor(const Settings& settings, PlayerTable& players,
                                 std::uint16_t gamePort, bool registering,
                                 std::uint8_t out[kMaxRegistrationBytes]) {
  Registration reg;
  reg.registering = registering;
  // The copy is bounded to kHostIpChars bytes. reg.hostIp starts zeroed and is one byte longer, so
  // the copy always stays 0-ended.
  std::memcpy(reg.hostIp, settings.hostIp, strnlen(settings.hostIp, kHostIpChars));
  // currentGame locks players.lock to read the player counts.
  reg.game = currentGame(settings, players, gamePort);
  return buildRegistration(reg, out);
}

bool registerWithDirectory(const DiscoveryConfig& config, const Settings& settings,
                           PlayerTable& players, std::uint16_t gamePort, bool registering) {
  if (settings.isPublic == 0) return false;
  // strnlen keeps the read inside the Master array even when it holds no 0 byte. An empty Master
  // gives an empty text, which the checks below treat as no directory.
  const std::string master(settings.master, strnlen(settings.master, sizeof settings.master));
  const auto directory = net::parseAddress(master, config.directoryPort);
  std::uint32_t address = 0;
  if (!directory || !net::lookupHost(directory->host, address)) return false;
  int socket = discovery::openUdpSocket(false);
  if (socket == discovery::kNoSocket) return false;
  std::uint8_t datagram[kMaxRegistrationBytes];
  const std::size_t length = buildRegistrationFor(settings, players, gamePort, registering,
                                                  datagram);
  discovery::sendDatagram(socket, address, directory->port, datagram, length);
  discovery::closeUdpSocket(socket);
  return true;
}

}  // namespace pilezo2
