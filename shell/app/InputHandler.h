#pragma once
// Turns key presses and releases (by key code and Qt key) and joystick polls into the
// game's actions, in the order and with the exceptions the game's controls follow.
#include <cstdint>

#include "engine/Game.h"
#include "shell/app/KeyCodes.h"

namespace pilezo2 {

// What the keys and the stick act on; the window wires it to the engine.
class InputTarget {
 public:
  virtual ~InputTarget() = default;
  virtual void action(Action action) = 0;
  virtual void releaseDrop() = 0;
  virtual void releaseTurn() = 0;
  virtual void pauseKey() = 0;
  virtual void readyKey() = 0;  // Space released
  virtual void commandKey(CommandKey key) = 0;
  virtual void padLost() {}  // the pad in use was pulled out
};

class InputHandler {
 public:
  InputHandler(const Settings& settings, InputTarget& target) : settings_(settings), target_(target) {}

  void keyPressed(KeyCode code, int qtKey);
  void keyReleased(KeyCode code, int qtKey);
  // Joystick messages: ignored while steering is off.
  void stickMoved(std::uint16_t x, std::uint16_t y);
  void stickButtonsDown(unsigned buttons);
  void stickButtonsUp(unsigned buttons);

 private:
  const Settings& settings_;
  InputTarget& target_;
};

}  // namespace pilezo2
