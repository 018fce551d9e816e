#pragma once
// What follows OK in the new-game, create and join dialogs.
#include <string>

#include "engine/Game.h"

namespace pilezo2 {

void startSoloFlow(Game& game);
void startCreateFlow(Game& game);
void startJoinFlow(Game& game, const std::string& address, std::uint16_t port);
// "Se déconnecter": leaves the network game and shows the local board alone.
void disconnectFlow(Game& game);

}  // namespace pilezo2
