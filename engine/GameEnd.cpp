// The two ends of a game: the game-over sequence and the win animation.
#include <cstring>

#include "engine/Colours.h"
#include "engine/Engine.h"
#include "engine/TableAccess.h"

namespace pilezo2 {

namespace {
constexpr std::uint8_t kGarbageTile = kWallCell;
constexpr int kWinFrames = 50;

struct Winner {
  bool found = false;
  char name[kNameBytes] = {};
};

// The server decides the match when this loss leaves exactly one player in it.
Winner declareWinnerIfLast(Game& game) {
  return withTable(game, [](PlayerTable& t) {
    Winner winner;
    const PlayingCount playing = countPlaying(t);
    if (!t.isServer || playing.count != 1) return winner;
    PlayerEntry& entry = t.slots[playing.lastSlot];
    t.winnerSlot = static_cast<std::uint8_t>(playing.lastSlot);
    ++entry.wins;
    entry.ready = 0;
    std::memcpy(winner.name, entry.name, kNameBytes);
    winner.name[kNameBytes - 1] = '\0';
    winner.found = true;
    return winner;
  });
}

void reportLoss(Game& game) {
  game.log->addMessage("Vous avez perdu !", kColourGreen);
  game.network->reportBoard(0);
  const Winner winner = declareWinnerIfLast(game);
  if (!winner.found) return;
  game.network->announceWinner();
  game.view->drawOpponents();
  game.log->addMessageF(kColourGreen, "%s a gagn\xe9 !", winner.name);
}

void fillWellRow(Game& game, int visibleRow) {
  for (int u = 0; u < kVisibleColumns; ++u) game.view->drawWellCell(u, visibleRow, kGarbageTile);
}

void showGameOverTexts(Game& game) {
  game.view->drawText(FontId::Title, 170, 170, "GAME", kColourDarkRed, false);
  game.view->drawText(FontId::Title, 170, 200, "OVER", kColourDarkRed, false);
  game.view->flushDrawing();
}

// The window thread must be able to answer the name box, so the game thread lets the
// engine lock go for the time of the table (it holds it when the lock came from a step).
void showFinalTable(Game& game) {
  std::unique_lock<std::mutex>* held = game.heldStepLock;
  if (held != nullptr) held->unlock();
  showScoreTable(game, localScore(game));
  if (held != nullptr) held->lock();
}
}  // namespace

void runGameOver(Game& game) {
  const bool network = withTable(game, [](PlayerTable& t) {
    PlayerEntry& local = t.local();
    local.playing = 0;
    local.ready = 0;
    local.lost = 1;
    return t.maxPlayers != 0;
  });
  if (network) {
    reportLoss(game);
  } else {
    std::lock_guard<std::mutex> hold(game.scoresLock);
    loadScoreTable(game.scores, game.scoreFile);
  }
  game.busy = true;
  game.sound->stopMusic();
  game.sound->playEffect(kEffectLost);
  for (int v = kVisibleRows - 1; v >= 0; --v) {
    fillWellRow(game, v);
    game.view->presentWell();
    preciseSleep(game.fillFrameMs);
  }
  showGameOverTexts(game);
  preciseSleep(game.gameOverHoldMs);
  // The window thread dispatches again while the table is up. A sequence reached from
  // the first spawn of a game, outside any step, leaves the state as it found it.
  StepState stepping = StepState::Stepping;
  game.stepState.compare_exchange_strong(stepping, StepState::Running);
  showFinalTable(game);
  game.busy = false;
}

void playWinAnimation(Game& game) {
  for (int v = 0; v < kVisibleRows; ++v) {
    fillWellRow(game, v);
    game.view->presentWell();
    preciseSleep(game.fillFrameMs);
    for (int u = 0; u < kVisibleColumns; ++u) game.view->restoreWellCell(u, v);
  }
  for (int frame = 0; frame < kWinFrames; ++frame) {
    const ColorRef colour = frame % 2 == 1 ? kColourWhite : kColourBlue;
    // The well now holds only the picture: each frame's texts go on it afresh, so their
    // antialiased edges never blend over the last frame's.
    game.view->presentWell();
    game.view->drawText(FontId::Title, 185, 140, "YOU", colour, false);
    game.view->drawText(FontId::Title, 185, 170, "WIN", colour, false);
    game.view->drawText(FontId::Title, 185, 230, "^_^", colour, false);
    game.view->flushDrawing();
    preciseSleep(game.winFrameMs);
  }
}

}  // namespace pilezo2
