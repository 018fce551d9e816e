#pragma once
// One running copy of the program: the game, its drawing, sound and network, the joystick
// and the main window, set up and torn down in a fixed order. Nothing here is global.
#include <memory>

#include "engine/Game.h"
#include "net/discovery/DiscoveryConfig.h"

namespace pilezo2 {

class MainWindow;
class RendererScreen;
class ServerDiscovery;
namespace audio {
class SoundControl;
}
namespace net {
class NetSession;
}
class SdlJoystick;
class StepGate;

class App {
 public:
  // `discovery` says where LAN searches go and which UDP port answers them; the defaults
  // are the program's, other values let several copies meet on one machine.
  explicit App(const DiscoveryConfig& discovery = {});
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Everything up to showing the window.
  void startUp();
  // The message loop, until the window is closed.
  int runLoop();
  // Music, network, settings file and joystick, after the loop.
  void shutDown();
  int run();

  Game& game() { return game_; }
  MainWindow& window() { return *window_; }
  RendererScreen& screen() { return *screen_; }

 private:
  void plugPorts();
  void directoryTick();

  // Destroyed from the bottom up: the network and sound go while the window they report
  // to still exists.
  Game game_;
  DiscoveryConfig discoveryConfig_;
  std::unique_ptr<RendererScreen> screen_;
  std::unique_ptr<SdlJoystick> joystick_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<StepGate> gate_;
  std::unique_ptr<audio::SoundControl> sound_;
  std::unique_ptr<net::NetSession> network_;
  std::unique_ptr<ServerDiscovery> discovery_;
};

}  // namespace pilezo2
