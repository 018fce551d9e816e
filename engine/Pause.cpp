// Pauses by key and by the program, the lobby's ready toggle, and the game view refresh.
#include <mutex>

#include "engine/Colours.h"
#include "engine/Engine.h"
#include "engine/TableAccess.h"

namespace pilezo2 {

namespace {
struct LocalState {
  bool network = false;
  bool playing = false;
};

LocalState localState(Game& game) {
  return withTable(game, [](PlayerTable& t) {
    return LocalState{t.maxPlayers != 0, t.local().playing != 0};
  });
}

// The program pauses only solo games, and only while one runs.
bool autoPauseApplies(Game& game) {
  const LocalState state = localState(game);
  return !state.network && state.playing;
}

void enterAutoPause(Game& game) {
  PauseState none = PauseState::None;
  game.pause.compare_exchange_strong(none, PauseState::Auto);
}

// A pause made with the key is never ended by the program.
void leaveAutoPause(Game& game) {
  PauseState automatic = PauseState::Auto;
  game.pause.compare_exchange_strong(automatic, PauseState::None);
}

PauseState flipped(PauseState pause) { return pause == PauseState::None ? PauseState::Key : PauseState::None; }
}  // namespace

void togglePause(Game& game) {
  const LocalState state = localState(game);
  if (!state.playing) return;
  const PauseState before = game.pause;
  if (!state.network) {
    game.pause = flipped(before);
    refreshGameView(game);
    return;
  }
  if (before == PauseState::None && game.pausesLeft == 0) return;
  game.pause = flipped(before);
  refreshGameView(game);
  if (game.pause != PauseState::None) {
    --game.pausesLeft;
    game.log->addMessageF(kColourGreen, "Encore %d pause(s) autoris\xe9" "e(s)", static_cast<int>(game.pausesLeft));
  }
  game.network->sendPauseState();
}

void pausePadLost(Game& game) {
  if (!autoPauseApplies(game)) return;
  PauseState automatic = PauseState::Auto;
  if (game.pause.compare_exchange_strong(automatic, PauseState::Key)) return;  // already on screen
  if (game.pause == PauseState::None) togglePause(game);
}

void toggleReady(Game& game) {
  const LocalState state = localState(game);
  if (!state.network || state.playing) return;
  const bool server = withTable(game, [](PlayerTable& t) {
    t.local().ready = t.local().ready ? 0 : 1;
    return t.isServer;
  });
  game.network->sendReadyState();
  showScoreTable(game, 0);
  if (server) game.network->startIfAllReady();
}

namespace {
// Only the playing well reads the falling piece the game thread moves, so only its
// redraw needs the engine lock: `wellLock` is that lock when the caller does not hold it,
// and the pause screen, the music and the score table stay outside it.
void showGameView(Game& game, std::mutex* wellLock) {
  if (game.pause != PauseState::None) {
    game.view->drawPauseScreen();
    game.sound->pauseMusic();
  } else if (localPlaying(game)) {
    {
      std::unique_lock<std::mutex> hold = wellLock != nullptr ? std::unique_lock<std::mutex>(*wellLock)
                                                              : std::unique_lock<std::mutex>();
      game.view->redrawWell();
    }
    if (game.settings.musicOn()) game.sound->resumeMusic();
  } else {
    showScoreTable(game, 0);
  }
}
}  // namespace

void refreshGameView(Game& game) { showGameView(game, &game.engineLock); }

void drawGameView(Game& game) { showGameView(game, nullptr); }

void setAppActive(Game& game, bool active) {
  game.appActive = active;
  if (!autoPauseApplies(game)) return;
  if (active) {
    // An open dialog keeps its pause until it ends, whatever the focus does meanwhile.
    if (!game.busy) leaveAutoPause(game);
  } else {
    enterAutoPause(game);
  }
  if (!game.busy) refreshGameView(game);
}

void autoPause(Game& game) {
  if (!autoPauseApplies(game)) return;
  enterAutoPause(game);
  refreshGameView(game);
}

void autoResume(Game& game) {
  if (!autoPauseApplies(game)) return;
  leaveAutoPause(game);
  refreshGameView(game);
}

}  // namespace pilezo2
