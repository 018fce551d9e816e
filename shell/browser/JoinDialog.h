#pragma once
// The F4 join step: runs the server browser modally. On "&Rejoindre" it has set the
// local player's name, the game's nickname and the joining values of the player table,
// and returns true with the chosen host and TCP port; the caller then clears the log,
// fits the window, resets the game and joins.
#include "engine/Game.h"
#include "shell/browser/BrowserOptions.h"

class QWidget;

namespace pilezo2::browser {

bool runJoinDialog(QWidget* owner, Game& game, const BrowserOptions& options, JoinTarget& target);

}  // namespace pilezo2::browser
