#pragma once
// The first joystick through SDL2, polled every 80 ms on the window thread. Every poll
// reports the position (as the captured joystick of old did, changed or not); buttons are
// reported when they change.
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

#include "shell/app/JoystickControl.h"

struct _SDL_Joystick;

namespace pilezo2 {

inline constexpr int kJoystickPollMs = 80;

class SdlJoystick : public QObject, public JoystickControl {
 public:
  struct Handlers {
    std::function<void(std::uint16_t x, std::uint16_t y)> moved;
    std::function<void(unsigned buttons)> buttonsDown;
    std::function<void(unsigned buttons)> buttonsUp;
  };
  explicit SdlJoystick(Handlers handlers);
  ~SdlJoystick() override;

  bool capture() override;
  void release() override;
  bool captured() const { return device_ != nullptr; }

 private:
  void poll();

  Handlers handlers_;
  QTimer timer_;
  _SDL_Joystick* device_ = nullptr;
  bool sdlStarted_ = false;
  unsigned buttons_ = 0;
};

}  // namespace pilezo2
