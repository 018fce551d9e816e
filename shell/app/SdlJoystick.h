#pragma once
// Joysticks and pads through SDL2, polled on the window thread. A pad that SDL's
// game-controller layer knows (its mapping database) reports its buttons as they change
// and its D-pad and left stick at every poll; any other joystick is read as the captured
// joystick of old: axes 0 and 1 every 80 ms, changed or not, and buttons 1..4 when they
// change. Devices plugged in or pulled out are seen at the next poll: the first one
// present is used, and losing it is reported.
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <string>

#include "shell/app/JoystickControl.h"

struct _SDL_Joystick;
struct _SDL_GameController;

namespace pilezo2 {

inline constexpr int kJoystickPollMs = 80;
// A known pad is polled faster, so that its direction answers as promptly as a key; its
// buttons come as events and are never lost between polls. The old joystick, and the
// wait for a device to be plugged in, keep the period of old.
inline constexpr int kPadPollMs = 10;

class SdlJoystick : public QObject, public JoystickControl {
 public:
  struct Handlers {
    // An unknown joystick.
    std::function<void(std::uint16_t x, std::uint16_t y)> moved;
    std::function<void(unsigned buttons)> buttonsDown;
    std::function<void(unsigned buttons)> buttonsUp;
    // A known pad: buttons by the numbers of PadButtons.h; at every poll the buttons
    // held (bit b for button b) and the left stick, with a steady millisecond clock.
    std::function<void(int button)> padButtonDown;
    std::function<void(int button)> padButtonUp;
    std::function<void(std::uint32_t held, int stickX, int stickY, std::int64_t nowMs)> padPolled;
    // The device in use was pulled out.
    std::function<void()> lost;
  };
  explicit SdlJoystick(Handlers handlers);
  ~SdlJoystick() override;

  bool capture() override;
  void release() override;
  std::string padName() const override;
  void listen(std::function<void(int button)> pressed, std::function<void()> changed) override;
  void stopListening() override;

  bool captured() const { return device_ != nullptr; }
  bool knownPad() const { return pad_ != nullptr; }
  // One poll now, as the timer does it (for tests that drive the clock themselves).
  void poll();

 private:
  bool startSdl();
  void updatePolling();
  bool openFirst();
  bool open(int deviceIndex);
  void close();
  void handleEvents();
  void pollJoystick();
  void pollPad();
  int pollPeriod() const;
  void followPollPeriod();

  Handlers handlers_;
  QTimer timer_;
  _SDL_Joystick* device_ = nullptr;     // the device in use, pad or not
  _SDL_GameController* pad_ = nullptr;  // set when the device is a known pad
  std::int32_t instance_ = -1;
  bool sdlStarted_ = false;
  bool steering_ = false;  // captured for the game
  std::function<void(int)> listener_;
  std::function<void()> changed_;
  unsigned buttons_ = 0;
};

}  // namespace pilezo2
