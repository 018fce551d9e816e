#pragma once
// What the server browser needs besides the game: where its datagrams go, where the
// favourites file is, how long a search keeps its button, and whether a network game
// runs (for "Se déconnecter").
#include <cstdint>
#include <string>

#include "net/discovery/DiscoveryConfig.h"
#include "net/discovery/Favourites.h"

namespace pilezo2::browser {

// A LAN answer comes within a moment; a directory may be far away.
inline constexpr int kLanSearchMs = 5000;
inline constexpr int kDirectorySearchMs = 10000;

struct BrowserOptions {
  DiscoveryConfig discovery;
  std::string favouritesPath = kFavouritesFileName;
  int lanSearchMs = kLanSearchMs;              // dialog timer 0
  int directorySearchMs = kDirectorySearchMs;  // dialog timer 1
  bool networkRunning = false;
};

// The server chosen by "&Rejoindre": the host of its address and the TCP port.
struct JoinTarget {
  std::string address;  // Windows-1252, a machine name or dotted address
  std::uint16_t port = 0;
};

}  // namespace pilezo2::browser
