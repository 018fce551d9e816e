#include "engine/Game.h"

#include "engine/TableAccess.h"

namespace pilezo2 {

Game::Game()
    : view(&defaultView_),
      log(&defaultLog_),
      sound(&defaultSound_),
      network(&defaultNetwork_),
      window(&defaultWindow_) {
  setDefaultScoreTable(scores);
}

// The ports may already be gone, so the thread is ended without calling any of them.
Game::~Game() {
  quitting = true;
  withTable(*this, [](PlayerTable& t) { t.local().playing = 0; });
  std::lock_guard<std::mutex> hold(threadLock);
  if (gameThread.joinable()) gameThread.join();
}

}  // namespace pilezo2
