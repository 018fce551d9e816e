// Resetting and starting a game, and the countdown that starts a network match.
#include "engine/Colours.h"
#include "engine/Engine.h"
#include "engine/TableAccess.h"

namespace pilezo2 {

namespace {
// togglePause spends one of these each time a network player enters a pause, and refuses a new
// pause once none are left.
constexpr std::uint8_t kPausesPerMatch = 3;
constexpr std::uint8_t kCountdownSeconds = 3;

// The table's values are read in one withTable call, so startGame's later drawing and network
// calls work from this copy.
struct StartPicture {
  bool wasReady = false;
  bool network = false;
  bool server = false;
  int slots = 1;
};

// Ready players play this game; the others watch it.
StartPicture markPlayers(Game& game, bool wasReady) {
  return withTable(game, [&](PlayerTable& t) {
    StartPicture picture;
    picture.wasReady = wasReady;
    picture.network = t.maxPlayers != 0;
    picture.server = t.isServer;
    picture.slots = t.slotsInUse();
    for (int i = 0; i < picture.slots; ++i) {
      // Only ready slots are touched: they get playing set and lost cleared, while the other slots
      // keep their flags.
      if (t.slots[i].ready) {
        t.slots[i].playing = 1;
        t.slots[i].lost = 0;
      }
    }
    return picture;
  });
}

void launchGameThread(Game& game) {
  std::lock_guard<std::mutex> hold(game.threadLock);
  // A thread left from an earlier game is joined first, because assigning to a joinable
  // std::thread calls std::terminate.
  if (game.gameThread.joinable()) game.gameThread.join();
  game.gameThread = std::thread([&game] { gameThreadMain(game); });
}
}  // namespace

// With full false, as startGame calls it, wins and the playing and lost flags survive, so a
// match's win counts carry from game to game.
void resetGame(Game& game, bool full) {
  stopGameThread(game);
  resetWell(game);
  for (std::uint16_t& count : game.pieceCounts) count = 0;
  withTable(game, [full](PlayerTable& t) {
    for (int i = 0; i < t.slotsInUse(); ++i) {
      PlayerEntry& entry = t.slots[i];
      entry.score = 0;
      entry.lines = 0;
      entry.tetrises = 0;
      for (std::uint8_t& byte : entry.board) byte = 0;
      if (full) {
        entry.wins = 0;
        entry.playing = 0;
        entry.lost = 0;
      }
    }
  });
}

void startGame(Game& game) {
  const bool wasReady = withTable(game, [](PlayerTable& t) { return t.local().ready != 0; });
  resetGame(game, false);
  // The garbage draws come before the first drawKind, so copies that set the same random state get
  // the same garbage and then the same pieces.
  fillStartGarbage(game.well, game.random, game.height);
  const StartPicture picture = markPlayers(game, wasReady);
  for (int slot = 1; slot < picture.slots; ++slot) game.view->rebuildOpponentBoard(slot);
  if (picture.network && picture.server) game.network->initTargets();
  game.view->drawOpponents();
  game.pause = PauseState::None;
  game.pausesLeft = kPausesPerMatch;
  game.pendingRows = 0;
  // A network player who was not ready watches the match.
  if (picture.network && !picture.wasReady) return;
  if (game.settings.musicOn()) game.sound->startMusic();
  game.piece.kind = drawKind(game.random);
  game.fastDrop = false;
  game.dropMode = DropMode::Soft;
  spawnPiece(game);
  launchGameThread(game);
}

void beginCountdown(Game& game) {
  std::uint8_t idle = 0;
  // A start order received twice starts one match.
  if (game.countdown != 0) return;
  if (withTable(game, [](PlayerTable& t) { return t.isServer; })) {
    game.level = game.settings.netLevel;
    game.height = game.settings.netHeight;
  }
  game.log->addMessageF(kColourGreen, "Niveau=%02d / Hauteur=%02d", static_cast<int>(game.level.load()),
                        static_cast<int>(game.height));
  // The check above stops a repeat that arrives later; this exchange lets only one caller move the
  // count from 0 to 3.
  if (!game.countdown.compare_exchange_strong(idle, kCountdownSeconds)) return;
  game.window->startCountdownTimer();
}

void countdownTick(Game& game) {
  // With 3 the ticks log ...3..., ...2... and ...1..., and the fourth tick finds 0 and starts the
  // game.
  const std::uint8_t left = game.countdown;
  if (left != 0) {
    game.log->addMessageF(kColourSilver, "...%d...", static_cast<int>(left));
    game.countdown = static_cast<std::uint8_t>(left - 1);
    return;
  }
  game.window->stopCountdownTimer();
  game.log->addMessage("Go !", kColourGreen);
  startGame(game);
}

}  // namespace pilezo2
