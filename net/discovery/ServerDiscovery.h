#pragma once
// What a running server does to be found: the LAN responder from start to stop, and for
// a public game a Registration at start, at every tick of the window's 5-second timer 1
// and an unregistration at stop. Plug it in with session.companion = &discovery.
#include <atomic>
#include <cstdint>

#include "net/NetSession.h"
#include "net/discovery/DiscoveryConfig.h"
#include "net/discovery/LanResponder.h"

namespace pilezo2 {

class ServerDiscovery final : public net::ServerCompanion {
 public:
  explicit ServerDiscovery(net::NetSession& session, const DiscoveryConfig& config = {});
  ~ServerDiscovery() override;
  ServerDiscovery(const ServerDiscovery&) = delete;
  ServerDiscovery& operator=(const ServerDiscovery&) = delete;

  void serverStarted() override;
  void serverStopped() override;
  // Timer 1 of the main window, every kRegistrationIntervalMs while a server runs. The
  // window stops the timer when serverRunning() turns false.
  void registrationTick();
  bool serverRunning() const { return running_.load(); }
  const LanResponder& responder() const { return responder_; }

 private:
  net::NetSession& session_;
  DiscoveryConfig config_;
  LanResponder responder_;
  std::atomic<bool> running_{false};
  std::uint16_t gamePort_ = kDiscoveryPort;
};

}  // namespace pilezo2
