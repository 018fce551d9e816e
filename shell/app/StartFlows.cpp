/*
 * Each flow fits the window, then starts the game its dialog asked for. Solo stops any network
 * first; create and join clear the log and reset before starting a server or joining.
 * Disconnecting stops the network before leaving the network game.
 */
#include "shell/app/StartFlows.h"

#include "engine/Engine.h"
#include "engine/TableAccess.h"

namespace pilezo2 {

void startSoloFlow(Game& game) {
  game.window->fitWindow();
  game.network->stopNetwork();
  startGame(game);
}

void startCreateFlow(Game& game) {
  game.log->clearMessageLog();
  game.window->fitWindow();
  resetGame(game, true);
  showScoreTable(game, 0);
  game.network->startServer(game.settings.port);
}

void startJoinFlow(Game& game, const std::string& address, std::uint16_t port) {
  game.log->clearMessageLog();
  game.window->fitWindow();
  resetGame(game, true);
  game.network->joinServer(address.c_str(), port);
}

void disconnectFlow(Game& game) {
  game.network->stopNetwork();
  leaveNetworkGame(game);
}

}  // namespace pilezo2
