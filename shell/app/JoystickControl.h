#pragma once
// Taking and letting go of the joystick, as the controls dialog switches steering on and off.
namespace pilezo2 {

class JoystickControl {
 public:
  virtual ~JoystickControl() = default;
  // Starts the 80 ms poll of the first joystick when one is present; false when none.
  virtual bool capture() = 0;
  virtual void release() = 0;
};

}  // namespace pilezo2
