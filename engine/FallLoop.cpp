// The game thread: gravity, fast drops and the step that may end in a lock.
#include <atomic>

#include "engine/Engine.h"
#include "engine/TableAccess.h"

namespace pilezo2 {

namespace {
constexpr int kBottomWallRow = kFloorRow;

// The prefs dialog may change DownWait while the game runs; read it as one value.
int downWait(Game& game) {
  return std::atomic_ref<std::uint16_t>(game.settings.downWait).load(std::memory_order_relaxed);
}

bool stepIsDue(Game& game) {
  if (game.fastDrop) return true;
  const std::int64_t interval = gravityInterval(game.level);
  return readClock() > game.lastStepTime + interval * game.clockFrequency / 1000;
}

// One row down, or the lock when any cell cannot go down.
void stepUnderLock(Game& game) {
  if (game.fastDrop) withTable(game, [](PlayerTable& t) { ++t.local().score; });
  bool blocked = false;
  for (Cell& cell : game.piece.cells) {
    ++cell.row;
    if (cellAt(game.well, cell.row, cell.column) != 0) {
      blocked = true;
      break;
    }
  }
  if (blocked) {
    game.piece.cells = game.lastGood;
    lockPiece(game);
  } else if (game.piece.kind != kNoPiece) {
    game.view->redrawPiece();
    game.view->presentPieceArea();
    game.lastGood = game.piece.cells;
  }
}

}  // namespace

void stepPiece(Game& game) {
  {
    std::unique_lock<std::mutex> lock(game.engineLock);
    game.heldStepLock = &lock;
    game.stepState = StepState::Stepping;
    stepUnderLock(game);
    game.stepState = StepState::Running;
    game.heldStepLock = nullptr;
  }
  if (game.dropMode == DropMode::Soft) preciseSleep(downWait(game));
  game.lastStepTime = readClock();
}

void resetWell(Game& game) {
  game.well.fill(0);
  for (int row = 0; row <= kBottomWallRow; ++row) {
    game.well[wellIndex(row, 0)] = kWallCell;
    game.well[wellIndex(row, kWellColumns - 1)] = kWallCell;
  }
  for (int column = 1; column < kWellColumns - 1; ++column) {
    game.well[wellIndex(kFloorRow, column)] = kWallCell;
  }
  game.piece.kind = kNoPiece;
  game.nextKind = kNoPiece;
  game.piece.cells = pieceCells(kNoPiece, 2, 4);
  game.lastGood = game.piece.cells;
  game.previewCells = pieceCells(kNoPiece, 0, 0);
  withTable(game, [](PlayerTable& t) {
    for (std::uint8_t& byte : t.local().board) byte = 0;
    t.winnerSlot = kNoWinner;
  });
}

void gameThreadMain(Game& game) {
  game.stepState = StepState::Running;
  // A network game keeps falling when the window loses the focus; a solo game waits.
  const bool network = isNetworkGame(game);
  while (localPlaying(game) && !game.quitting) {
    const bool held = game.pause != PauseState::None || (!network && !game.appActive);
    if (held || !stepIsDue(game)) {
      preciseSleep(game.pollSleepMs);
      continue;
    }
    stepPiece(game);
  }
  game.stepState = StepState::Idle;
}

static bool onGameThread(Game& game) {
  std::lock_guard<std::mutex> hold(game.threadLock);
  return game.gameThread.get_id() == std::this_thread::get_id();
}

void stopGameThread(Game& game) {
  withTable(game, [](PlayerTable& t) { t.local().playing = 0; });
  // The thread cannot wait for its own end; it leaves its loop at the next pass.
  if (onGameThread(game)) return;
  while (game.stepState != StepState::Idle) {
    game.window->serviceWhileWaiting();
    preciseSleep(game.stopPollMs);
  }
  {
    std::lock_guard<std::mutex> hold(game.threadLock);
    if (game.gameThread.joinable()) game.gameThread.join();
  }
  if (game.settings.musicOn()) game.sound->stopMusic();
}

}  // namespace pilezo2
