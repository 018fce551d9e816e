#pragma once
// Taking and letting go of the joystick or pad, as the controls dialog switches steering
// on and off, and what that dialog needs to bind pad buttons.
#include <functional>
#include <string>

namespace pilezo2 {

class JoystickControl {
 public:
  virtual ~JoystickControl() = default;
  // Starts polling for joysticks and pads, and takes the first one present; false when
  // none is there yet (one plugged in later is taken then).
  virtual bool capture() = 0;
  virtual void release() = 0;
  // The name of the pad or joystick in use (UTF-8), empty when there is none.
  virtual std::string padName() const { return {}; }
  // While a listener is set, the buttons of a known pad go to it instead of the game
  // (by the numbers of PadButtons.h), and `changed` is called when a pad comes or goes.
  // Set while the controls dialog is open, whether steering is on or not.
  virtual void listen(std::function<void(int button)> /*pressed*/, std::function<void()> /*changed*/) {}
  virtual void stopListening() {}
};

}  // namespace pilezo2
