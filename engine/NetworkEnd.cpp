// What is left on this copy when its network game ends without a new game taking its
// place: a failed or refused join, a kick, a lost connection, the disconnect command.
#include "engine/Engine.h"
#include "engine/TableAccess.h"

namespace pilezo2 {

// No lobby is left to be ready in, so the window goes back to the look of no game: the
// top ten in the well, no prompts, no opponents. The message log keeps the line that
// says why, and the window keeps its width until the next game so that line can be read.
void leaveNetworkGame(Game& game) {
  // A countdown under way would start a match that no longer exists.
  game.window->stopCountdownTimer();
  game.countdown = 0;
  stopGameThread(game);
  withTable(game, [](PlayerTable& t) {
    t.maxPlayers = 0;
    t.playerCount = 1;
    t.winnerSlot = kNoWinner;
    t.nextTarget = 0;
    PlayerEntry& local = t.local();
    local.ready = 0;
    local.playing = 0;
    local.lost = 0;
  });
  {
    // The players' list took the top ten's place in memory.
    std::lock_guard<std::mutex> hold(game.scoresLock);
    loadScoreTable(game.scores, game.scoreFile);
  }
  game.pause = PauseState::None;
  game.view->drawOpponents();
  refreshGameView(game);
}

}  // namespace pilezo2
