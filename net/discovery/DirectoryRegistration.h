#pragma once
// A public server's registration with the game directory named by "Master": at start,
// at every tick of the window's 5-second timer, and an unregistration at its stop.
#include <cstdint>

#include "engine/PlayerTable.h"
#include "net/discovery/Datagrams.h"
#include "net/discovery/DiscoveryConfig.h"
#include "base/settings/Settings.h"

namespace pilezo2 {

inline constexpr int kRegistrationIntervalMs = 5000;

// The Registration datagram for the game as it stands.
std::size_t buildRegistrationFor(const Settings& settings, PlayerTable& players,
                                 std::uint16_t gamePort, bool registering,
                                 std::uint8_t out[kMaxRegistrationBytes]);

// Sends one Registration to "Master" ("host" or "host:port", default port from the
// config). Nothing is sent when "Public" is 0 or "Master" is empty or does not resolve.
// No answer is awaited. Returns true when a datagram was handed to the system. The
// caller stops the registration timer when unregistering.
bool registerWithDirectory(const DiscoveryConfig& config, const Settings& settings,
                           PlayerTable& players, std::uint16_t gamePort, bool registering);

}  // namespace pilezo2
