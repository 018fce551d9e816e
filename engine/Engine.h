#pragma once
// The operations of the game engine over one Game.
#include <cstdint>

#include "Game.h"

namespace pilezo2 {

// Pieces and clock.
PieceCells pieceCells(PieceKind kind, int baseRow, int baseColumn);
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
void gameThreadMain(Game& game);
void stopGameThread(Game& game);

// Starts, pauses and ends.
void resetGame(Game& game, bool full);
void startGame(Game& game);
void beginCountdown(Game& game);
void countdownTick(Game& game);  // timer 0, once a second
void togglePause(Game& game);
void toggleReady(Game& game);
void refreshGameView(Game& game);
void setAppActive(Game& game, bool active);  // activation changes
void autoPause(Game& game);                  // a menu or dialog opens
void autoResume(Game& game);                 // it closes
void runGameOver(Game& game);
void playWinAnimation(Game& game);
void showScoreTable(Game& game, std::uint32_t score);

}  // namespace pilezo2
