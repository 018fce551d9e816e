#pragma once
// Which game action a key or the joystick stands for. Pure decisions, so the order of
// bindings and the stick's dead corners can be checked without a window.
#include <cstdint>

#include "shell/app/KeyCodes.h"
#include "base/settings/Settings.h"

namespace pilezo2 {

enum class BoundKey : std::uint8_t {
  MoveDown, MoveFall, MoveLeft, MoveRight, TurnLeft, TurnRight, Pause, None
};

// First match in the order MoveDown, MoveFall, MoveLeft, MoveRight, TurnLeft, TurnRight, Pause.
BoundKey boundKeyOf(const Settings& settings, KeyCode code);

struct KeyRelease {
  bool drop = false;  // MoveDown or MoveFall let go
  bool turn = false;  // TurnLeft or TurnRight let go
};
KeyRelease keyReleaseOf(const Settings& settings, KeyCode code);

// Axes are 0..65535; only the top 4 bits count.
inline constexpr std::uint16_t kStickLow = 4096;
inline constexpr std::uint16_t kStickHigh = 61440;

enum class StickAction : std::uint8_t { Nothing, Left, Right, SoftDrop };
struct StickMove {
  StickAction action = StickAction::Nothing;
  bool releaseDrop = false;  // after the action: the stick is not held down
};
StickMove stickMoveOf(std::uint16_t x, std::uint16_t y);

// Button bits: button 1 = 1, 2 = 2, 3 = 4, 4 = 8.
struct StickButtons {
  bool turnLeft = false;
  bool turnRight = false;
  bool instantDrop = false;
};
StickButtons stickButtonsOf(unsigned buttons);

}  // namespace pilezo2
