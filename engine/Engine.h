#pragma once
// The operations of the game engine over one Game.
#include <cstdint>

#include "engine/Game.h"

namespace pilezo2 {

// Pieces and clock.
PieceCells pieceCells(PieceKind kind, int baseRow, int baseColumn);
// A kind 1..7 from the game's generator: one draw.
PieceKind drawKind(GameRandom& random);
// Out-of-well positions read as wall, so a damaged position can never index outside.
std::uint8_t cellAt(const Well& well, int row, int column);
// Every cell inside the well and empty, tested in order 0..3.
bool positionIsFree(const Well& well, const PieceCells& cells);
// Where the cells come to rest dropped straight down, as an instant drop would leave them;
// cells that are not free to begin with stay where they are.
PieceCells landingCells(const Well& well, const PieceCells& cells);
// The 20 visible rows as 200 bits: cell k = row * 10 + column is bit k % 8 of byte k / 8.
void packBoard(const Well& well, std::uint8_t board[kBoardBytes]);
std::uint16_t gravityInterval(unsigned level);
std::int64_t readClock();  // steady clock, in ticks of Game::clockFrequency
void preciseSleep(int milliseconds);

// The fall loop and the piece.
void resetWell(Game& game);
void spawnPiece(Game& game);
void applyAction(Game& game, Action action);
void releaseDropKey(Game& game);  // MoveDown/MoveFall key up, joystick leaves down
void releaseTurnKey(Game& game);  // TurnLeft/TurnRight key up, joystick button up
void lockPiece(Game& game);
// Rows that reach the bottom at a lock: the stack moves up by `count` and the new rows
// get their holes from `random`, whose state is put back afterwards.
void pushGarbageRows(Well& well, GameRandom& random, int count);
// The `height` rows at the bottom at a game start, 7 draws per row.
void fillStartGarbage(Well& well, GameRandom& random, int height);
// One pass of the fall: a row down, or the lock; then DownWait after a soft step.
void stepPiece(Game& game);
void gameThreadMain(Game& game);
void stopGameThread(Game& game);

// Starts, pauses and ends.
void resetGame(Game& game, bool full);
void startGame(Game& game);
void beginCountdown(Game& game);
void countdownTick(Game& game);  // timer 0, once a second
void togglePause(Game& game);
void toggleReady(Game& game);
// Draws the playing well, the pause screen or the score table. The well shows the
// falling piece, so refreshGameView takes the engine lock around it; drawGameView is
// for a caller that holds that lock already.
void refreshGameView(Game& game);
void drawGameView(Game& game);
void setAppActive(Game& game, bool active);  // activation changes
void autoPause(Game& game);                  // a menu or dialog opens
void autoResume(Game& game);                 // it closes
// The pad in use was pulled out: a solo game pauses as with the Pause key, and stays
// paused when the program had paused it already (a dialog or menu was open).
void pausePadLost(Game& game);
void runGameOver(Game& game);
void playWinAnimation(Game& game);
void showScoreTable(Game& game, std::uint32_t score);
// This copy's network game is over and no other game follows: back to the look of no game.
void leaveNetworkGame(Game& game);

}  // namespace pilezo2
