#include "net/discovery/ServerDiscovery.h"

#include "net/discovery/DirectoryRegistration.h"

namespace pilezo2 {

ServerDiscovery::ServerDiscovery(net::NetSession& session, const DiscoveryConfig& config)
    : session_(session), config_(config) {}

// A session may outlive its discovery (members destroyed in reverse order, a test's
// locals); it must not tell a companion that is gone when it stops the network later.
ServerDiscovery::~ServerDiscovery() {
  if (session_.companion == this) session_.companion = nullptr;
  stopLanResponder(responder_);
}

void ServerDiscovery::serverStarted() {
  Game& game = session_.game();
  gamePort_ = session_.listeningPort();
  startLanResponder(responder_, config_, game.settings, game.players, *game.log, gamePort_);
  running_ = true;
  registerWithDirectory(config_, game.settings, game.players, gamePort_, true);
}

void ServerDiscovery::serverStopped() {
  if (!running_.exchange(false)) return;
  Game& game = session_.game();
  registerWithDirectory(config_, game.settings, game.players, gamePort_, false);
  stopLanResponder(responder_);
}

void ServerDiscovery::registrationTick() {
  if (!running_) return;
  Game& game = session_.game();
  registerWithDirectory(config_, game.settings, game.players, gamePort_, true);
}

}  // namespace pilezo2
