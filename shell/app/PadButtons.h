#pragma once
// The buttons of a pad the game-controller layer knows, numbered as that layer numbers
// them and named as its mapping strings name them ("a", "dpleft"...), which is how the
// settings file keeps a bound button. Which game action each button stands for, with
// the player's bindings first and the standard layout after.
#include <cstdint>
#include <string>

#include "base/settings/Settings.h"

namespace pilezo2 {

enum PadButton : int {
  kPadA = 0, kPadB, kPadX, kPadY, kPadBack, kPadGuide, kPadStart, kPadLeftStick, kPadRightStick,
  kPadLeftShoulder, kPadRightShoulder, kPadUp, kPadDown, kPadLeft, kPadRight,
  kPadMisc, kPadPaddle1, kPadPaddle2, kPadPaddle3, kPadPaddle4, kPadTouchpad,
  kPadButtonCount
};

enum class PadAction : std::uint8_t {
  None, MoveDown, MoveFall, MoveLeft, MoveRight, TurnLeft, TurnRight, Pause
};
inline constexpr int kPadActionCount = 7;  // MoveDown..Pause, the order bindings are looked at

// The mapping name of a button ("" for a number out of range), and back (-1 when unknown).
const char* padButtonName(int button);
int padButtonOf(const char* name);
// What the controls dialog shows for a button: "A", "Start", "Croix gauche"...
std::string padButtonLabel(int button);

// The binding field of an action (MoveDown..Pause), as the settings keep it.
char* padBinding(Settings& settings, PadAction action);
const char* padBinding(const Settings& settings, PadAction action);

// The standard layout: D-pad moves and soft-drops, A turns right, B left, X and Y drop,
// Start pauses.
PadAction standardPadAction(int button);
// A button the player bound acts as bound (the first binding in the order MoveDown..Pause
// wins); an unbound one keeps its standard action unless the player gave that action a
// button of its own.
PadAction padActionOf(const Settings& settings, int button);
// What the dialog shows for an action: its bound button, or its standard ones.
std::string padActionLabel(const Settings& settings, PadAction action);

}  // namespace pilezo2
