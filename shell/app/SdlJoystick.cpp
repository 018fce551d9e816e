#include "shell/app/SdlJoystick.h"

#include <SDL.h>

namespace pilezo2 {
namespace {

constexpr int kButtonCount = 4;  // buttons 1..4 are bits 1, 2, 4, 8
constexpr int kAxisOffset = 32768;  // SDL's -32768..32767 to the 0..65535 of old

std::uint16_t axis(SDL_Joystick* device, int index) {
  return static_cast<std::uint16_t>(SDL_JoystickGetAxis(device, index) + kAxisOffset);
}

}  // namespace

SdlJoystick::SdlJoystick(Handlers handlers) : handlers_(std::move(handlers)) {
  connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
}

SdlJoystick::~SdlJoystick() {
  release();
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

bool SdlJoystick::capture() {
  if (device_ != nullptr) return true;
  if (!sdlStarted_) {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
    sdlStarted_ = true;
  }
  if (SDL_NumJoysticks() < 1) return false;
  device_ = SDL_JoystickOpen(0);
  if (device_ == nullptr) return false;
  buttons_ = 0;
  timer_.start(kJoystickPollMs);
  return true;
}

void SdlJoystick::release() {
  timer_.stop();
  if (device_ != nullptr) SDL_JoystickClose(device_);
  device_ = nullptr;
}

void SdlJoystick::poll() {
  if (device_ == nullptr) return;
  SDL_JoystickUpdate();
  if (handlers_.moved) handlers_.moved(axis(device_, 0), axis(device_, 1));
  unsigned buttons = 0;
  for (int i = 0; i < kButtonCount; ++i) {
    if (SDL_JoystickGetButton(device_, i) != 0) buttons |= 1u << i;
  }
  const unsigned pressed = buttons & ~buttons_;
  const unsigned letGo = buttons_ & ~buttons;
  buttons_ = buttons;
  if (pressed != 0 && handlers_.buttonsDown) handlers_.buttonsDown(buttons);
  if (letGo != 0 && handlers_.buttonsUp) handlers_.buttonsUp(buttons);
}

}  // namespace pilezo2
