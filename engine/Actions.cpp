// Spawning the next piece and the player's six actions.
#include "engine/Engine.h"
#include "engine/TableAccess.h"

namespace pilezo2 {

namespace {
constexpr int kSpawnRow = 2;
constexpr int kSpawnColumn = 4;
constexpr PieceKind kKindO = 1;

// Quarter turns about cell 0, as seen on screen (rows grow downwards).
void turnPiece(PieceCells& cells, Action action) {
  const Cell pivot = cells[0];
  for (int i = 1; i < 4; ++i) {
    const int dr = cells[i].row - pivot.row;
    const int dc = cells[i].column - pivot.column;
    if (action == TurnLeft) {
      cells[i] = {pivot.row - dc, pivot.column + dr};
    } else {
      cells[i] = {pivot.row + dc, pivot.column - dr};
    }
  }
}

void applyActionUnderLock(Game& game, Action action) {
  if (action == MoveDown || action == MoveFall) {
    // The game thread does the dropping; the key only starts it.
    if (game.dropArmed) {
      game.dropMode = action == MoveFall ? DropMode::Instant : DropMode::Soft;
      game.fastDrop = true;
    }
    return;
  }
  PieceCells& cells = game.piece.cells;
  if (action == MoveLeft || action == MoveRight) {
    const int shift = action == MoveLeft ? -1 : 1;
    for (Cell& cell : cells) cell.column += shift;
  } else if (game.piece.kind > kKindO && !game.turnLatch) {
    game.turnLatch = true;
    turnPiece(cells, action);
  }
  if (!positionIsFree(game.well, cells)) {
    cells = game.lastGood;
    return;
  }
  game.view->redrawPiece();
  game.view->presentPieceArea();
  game.lastGood = cells;
}

bool actionsAccepted(Game& game) { return localPlaying(game) && game.pause == PauseState::None; }
}  // namespace

void spawnPiece(Game& game) {
  game.lastStepTime = readClock();
  game.nextKind = drawKind(game.random);
  game.previewCells = pieceCells(game.nextKind, 0, 0);
  game.piece.cells = pieceCells(game.piece.kind, kSpawnRow, kSpawnColumn);
  game.lastGood = game.piece.cells;
  game.view->drawScorePanel();
  game.view->drawNextPanel();
  game.view->drawPieceCounts();
  game.view->redrawWell();
  game.view->drawMessageLog();
  if (!positionIsFree(game.well, game.piece.cells)) runGameOver(game);
  // A drop key still held from the last piece must be released before it drops again.
  game.dropArmed = !game.fastDrop;
  game.fastDrop = false;
  game.dropMode = DropMode::Soft;
  game.turnLatch = false;
}

void applyAction(Game& game, Action action) {
  if (action > TurnRight || !actionsAccepted(game)) return;
  while (game.stepState == StepState::Stepping) preciseSleep(game.actionWaitMs);
  std::lock_guard<std::mutex> hold(game.engineLock);
  if (!actionsAccepted(game)) return;
  applyActionUnderLock(game, action);
}

void releaseDropKey(Game& game) {
  game.fastDrop = false;
  game.dropMode = DropMode::Soft;
  game.dropArmed = true;
}

void releaseTurnKey(Game& game) { game.turnLatch = false; }

}  // namespace pilezo2
