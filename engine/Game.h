#pragma once
// One copy of the game: the local player's well and piece, the counters, the player
// table, the score table and the settings, with the ports to the other subsystems.
// Nothing here is global, so a test can run a server and its clients in one process.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "engine/GameRandom.h"
#include "engine/PlayerTable.h"
#include "engine/Ports.h"
#include "engine/ScoreTable.h"
#include "engine/Well.h"
#include "base/files/FileLocations.h"
#include "base/settings/Settings.h"

namespace pilezo2 {

enum class PauseState : std::uint8_t { None = 0, Auto = 1, Key = 2 };
enum class StepState : std::uint8_t { Idle = 0, Running = 1, Stepping = 2 };
enum class DropMode : std::uint8_t { Soft = 0, Instant = 1 };

enum Action : std::uint8_t {
  MoveDown = 0,
  MoveFall = 1,
  MoveLeft = 2,
  MoveRight = 3,
  TurnLeft = 4,
  TurnRight = 5,
};

// Where the effects are, relative to the data folder (see FileLocations).
inline constexpr const char* kEffectLock = "sons/Pose.wav";
inline constexpr const char* kEffectLine = "sons/Ligne.wav";
inline constexpr const char* kEffectTetris = "sons/Tetris.wav";
inline constexpr const char* kEffectLevel = "sons/Niveau.wav";
inline constexpr const char* kEffectLost = "sons/Perdu.wav";

struct Game {
  Game();
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // The local player's game.
  Well well{};
  FallingPiece piece{};
  PieceCells lastGood{};
  PieceKind nextKind = kNoPiece;
  PieceCells previewCells{};
  std::atomic<std::uint8_t> level{0};
  std::uint8_t height = 0;
  std::uint16_t pieceCounts[kKindCount] = {};
  std::atomic<std::uint8_t> pendingRows{0};
  std::uint8_t pausesLeft = 0;
  std::atomic<std::uint8_t> countdown{0};
  std::atomic<PauseState> pause{PauseState::None};
  std::atomic<StepState> stepState{StepState::Idle};
  std::atomic<bool> fastDrop{false};
  std::atomic<DropMode> dropMode{DropMode::Soft};
  std::atomic<bool> dropArmed{true};
  std::atomic<bool> turnLatch{false};
  std::int64_t lastStepTime = 0;
  std::int64_t clockFrequency = 1'000'000'000;
  std::atomic<bool> appActive{true};
  std::atomic<bool> busy{false};
  std::atomic<bool> quitting{false};

  GameRandom random;
  PlayerTable players;
  ScoreTable scores;
  Settings settings;
  std::string scoreFile = kScoreFileName;
  // Folder mode unless start-up finds the program installed.
  FileLocations files;

  // Durations of the waits and animations, in milliseconds. Tests shorten them; the
  // game keeps these values.
  int pollSleepMs = 20;         // the fall loop's wait while paused or between steps
  int actionWaitMs = 5;         // an action waiting for a step to end
  int stopPollMs = 50;          // stopGameThread waiting for the thread to go idle
  int clearFrameMs = 30;        // each of the five frames of a row clear
  int clearPauseMs = 100;       // after the clear animation, and again on a level gain
  int fillFrameMs = 25;         // each row of the game-over fill and of the win sweep
  int gameOverHoldMs = 1500;    // "GAME OVER" stays this long before the table
  int winFrameMs = 25;          // each of the 50 flashes of the win texts

  // Keeps a step of the game thread and a player action apart. The game thread holds it
  // through a whole step, so the drawing calls it makes from inside a step (the GameView
  // port) run with it held and must not take it again; a repaint from another thread
  // that reads the well or the piece takes it, and never waits for the window thread
  // while holding it.
  std::mutex engineLock;
  // The engine lock as the game thread holds it during a step; the game-over sequence
  // lets it go while the score table and its name box are shown. Game thread only.
  std::unique_lock<std::mutex>* heldStepLock = nullptr;
  // Guards the thread object itself: the window and network threads may both stop it.
  std::mutex threadLock;
  std::thread gameThread;
  // Guards `scores` while it is rebuilt, loaded or changed; drawing may take it to read.
  std::mutex scoresLock;

  // Ports; each points at a do-nothing default until a subsystem plugs itself in.
  GameView* view;
  MessageLog* log;
  SoundPort* sound;
  NetworkPort* network;
  WindowPort* window;

  PlayerEntry& local() { return players.local(); }
  // Unlocked reads: for the thread that owns the table at that moment (tests, start-up).
  bool networkGame() const { return players.maxPlayers != 0; }

 private:
  GameView defaultView_;
  MessageLog defaultLog_;
  SoundPort defaultSound_;
  NetworkPort defaultNetwork_;
  WindowPort defaultWindow_;
};

}  // namespace pilezo2
