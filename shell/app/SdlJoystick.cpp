/*
 * Drives SDL's game-controller layer from a Qt timer for one device at a time: the first one
 * found, opened as a pad when SDL knows its mapping and as a plain joystick otherwise. Polling
 * runs from capture until release, or while a listener is set. Each tick drains SDL's device and
 * pad events, then samples the device and hands the result to the handlers. While the controls
 * dialog listens, pad presses go to it and the game's handlers get nothing.
 */
#include "shell/app/SdlJoystick.h"

#include <SDL.h>

#include <chrono>

#include "shell/app/PadButtons.h"

namespace pilezo2 {
namespace {

constexpr int kButtonCount = 4;  // buttons 1..4 are bits 1, 2, 4, 8
constexpr int kAxisOffset = 32768;  // SDL's -32768..32767 to the 0..65535 of old
constexpr int kEventBatch = 32;

constexpr bool sameNumber(PadButton ours, SDL_GameControllerButton sdl) { return int{ours} == int{sdl}; }
// Button numbers pass straight between the pad code and SDL; the assert checks a few of them and
// the count.
static_assert(sameNumber(kPadA, SDL_CONTROLLER_BUTTON_A) && sameNumber(kPadStart, SDL_CONTROLLER_BUTTON_START) &&
                  sameNumber(kPadLeft, SDL_CONTROLLER_BUTTON_DPAD_LEFT) &&
                  sameNumber(kPadTouchpad, SDL_CONTROLLER_BUTTON_TOUCHPAD) &&
                  int{kPadButtonCount} == int{SDL_CONTROLLER_BUTTON_MAX},
              "pad buttons are numbered as SDL numbers them");

std::uint16_t axis(SDL_Joystick* device, int index) {
  // Example: SDL's -32768 becomes 0, 0 becomes 32768 and 32767 becomes 65535.
  return static_cast<std::uint16_t>(SDL_JoystickGetAxis(device, index) + kAxisOffset);
}

std::int64_t steadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

SdlJoystick::SdlJoystick(Handlers handlers) : handlers_(std::move(handlers)) {
  connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
}

SdlJoystick::~SdlJoystick() {
  timer_.stop();
  close();
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// The game-controller layer brings the joystick and event layers with it. SDL would
// otherwise take SIGINT and SIGTERM for an SDL_QUIT event nobody reads here.
bool SdlJoystick::startSdl() {
  if (sdlStarted_) return true;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
  sdlStarted_ = true;
  return true;
}

bool SdlJoystick::capture() {
  steering_ = true;
  updatePolling();
  // Steering is switched on even with no device present, so a pad plugged in later is taken up;
  // the result only says whether one is open now.
  return device_ != nullptr;
}

void SdlJoystick::release() {
  steering_ = false;
  updatePolling();
}

void SdlJoystick::listen(std::function<void(int)> pressed, std::function<void()> changed) {
  listener_ = std::move(pressed);
  changed_ = std::move(changed);
  updatePolling();
}

void SdlJoystick::stopListening() {
  listener_ = nullptr;
  changed_ = nullptr;
  updatePolling();
}

// Polling runs while the game steers with the device or the controls dialog listens.
void SdlJoystick::updatePolling() {
  const bool wanted = steering_ || listener_;
  if (!wanted) {
    timer_.stop();
    close();
    return;
  }
  // If SDL cannot start, no timer runs, and the next call tries again.
  if (!startSdl()) return;
  if (device_ == nullptr) {
    SDL_JoystickUpdate();
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE);  // what is there is opened now
    openFirst();
  }
  if (!timer_.isActive()) timer_.start(pollPeriod());
}

// Fast only while a known pad is in use: with no device, or the old joystick, the
// program wakes no more often than it always did.
int SdlJoystick::pollPeriod() const { return pad_ != nullptr ? kPadPollMs : kJoystickPollMs; }

void SdlJoystick::followPollPeriod() {
  // Called from open and close, which change whether a pad is open; a stopped timer picks up the
  // period when updatePolling starts it.
  if (timer_.isActive() && timer_.interval() != pollPeriod()) timer_.setInterval(pollPeriod());
}

std::string SdlJoystick::padName() const {
  const char* name = nullptr;
  if (pad_ != nullptr) {
    name = SDL_GameControllerName(pad_);
  } else if (device_ != nullptr) {
    name = SDL_JoystickName(device_);
  }
  return name != nullptr ? name : "";
}

bool SdlJoystick::openFirst() {
  for (int index = 0; index < SDL_NumJoysticks(); ++index) {
    if (open(index)) return true;
  }
  return false;
}

bool SdlJoystick::open(int deviceIndex) {
  // For a pad, the device is the joystick the pad owns, so close releases only the pad.
  if (SDL_IsGameController(deviceIndex)) {
    pad_ = SDL_GameControllerOpen(deviceIndex);
    device_ = pad_ != nullptr ? SDL_GameControllerGetJoystick(pad_) : nullptr;
  } else {
    device_ = SDL_JoystickOpen(deviceIndex);
  }
  if (device_ == nullptr) {
    close();
    return false;
  }
  // Removal events carry this instance id, not the device index, and are matched against it.
  instance_ = SDL_JoystickInstanceID(device_);
  buttons_ = 0;
  followPollPeriod();
  if (changed_) changed_();
  return true;
}

void SdlJoystick::close() {
  if (pad_ != nullptr) {
    SDL_GameControllerClose(pad_);
  } else if (device_ != nullptr) {
    SDL_JoystickClose(device_);
  }
  pad_ = nullptr;
  device_ = nullptr;
  instance_ = -1;
  buttons_ = 0;
  followPollPeriod();
}

void SdlJoystick::poll() {
  if (!sdlStarted_) return;
  SDL_JoystickUpdate();  // reads the devices, finds the new ones and queues their events
  handleEvents();
  if (device_ == nullptr) return;
  if (pad_ != nullptr) {
    pollPad();
  } else {
    pollJoystick();
  }
}

// Only the joystick and pad events are taken from SDL's queue; nothing else in the
// program reads it.
void SdlJoystick::handleEvents() {
  SDL_Event events[kEventBatch];
  int count = 0;
  while ((count = SDL_PeepEvents(events, kEventBatch, SDL_GETEVENT, SDL_JOYAXISMOTION,
                                 SDL_CONTROLLERSENSORUPDATE)) > 0) {
    for (int i = 0; i < count; ++i) {
      const SDL_Event& event = events[i];
      switch (event.type) {
        case SDL_JOYDEVICEADDED:
          if (device_ == nullptr) open(event.jdevice.which);
          break;
        case SDL_JOYDEVICEREMOVED:
          // The removal of another device is ignored. Losing ours tells the game while it steers,
          // then falls back to the next device; the dialog hears of the change from open or, if no
          // device is left, here.
          if (device_ != nullptr && event.jdevice.which == instance_) {
            close();
            if (steering_ && handlers_.lost) handlers_.lost();
            openFirst();
            if (device_ == nullptr && changed_) changed_();
          }
          break;
        case SDL_CONTROLLERBUTTONDOWN:
          // Only the open pad's buttons count; while the dialog listens, the press goes to it
          // alone.
          if (pad_ == nullptr || event.cbutton.which != instance_) break;
          if (listener_) {
            listener_(event.cbutton.button);
          } else if (handlers_.padButtonDown) {
            handlers_.padButtonDown(event.cbutton.button);
          }
          break;
        case SDL_CONTROLLERBUTTONUP:
          // Releases are dropped while the dialog listens, so the game never sees the release of a
          // press it did not get.
          if (pad_ == nullptr || event.cbutton.which != instance_ || listener_) break;
          if (handlers_.padButtonUp) handlers_.padButtonUp(event.cbutton.button);
          break;
        default:
          break;
      }
    }
  }
}

void SdlJoystick::pollPad() {
  if (listener_ || !handlers_.padPolled) return;
  std::uint32_t held = 0;
  for (int button = 0; button < kPadButtonCount; ++button) {
    // Bit b is set for button b, the layout PadInput::polled expects.
    if (SDL_GameControllerGetButton(pad_, static_cast<SDL_GameControllerButton>(button)) != 0) held |= 1u << button;
  }
  handlers_.padPolled(held, SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX),
                      SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY), steadyMs());
}

void SdlJoystick::pollJoystick() {
  if (listener_) return;
  if (handlers_.moved) handlers_.moved(axis(device_, 0), axis(device_, 1));
  unsigned buttons = 0;
  for (int i = 0; i < kButtonCount; ++i) {
    if (SDL_JoystickGetButton(device_, i) != 0) buttons |= 1u << i;
  }
  // Edges are found against the last sample, but the handlers get the whole current set. Example:
  // going from 0b0001 to 0b0011 gives pressed 0b0010, and buttonsDown receives 0b0011.
  const unsigned pressed = buttons & ~buttons_;
  const unsigned letGo = buttons_ & ~buttons;
  buttons_ = buttons;
  if (pressed != 0 && handlers_.buttonsDown) handlers_.buttonsDown(buttons);
  if (letGo != 0 && handlers_.buttonsUp) handlers_.buttonsUp(buttons);
}

}  // namespace pilezo2
