/*
 * Turns pad events into InputTarget calls. Turns and hard drops act on buttonDown and end on
 * buttonUp, while direction buttons only set a bit in pressedSincePoll_. polled merges those bits
 * with the held buttons and the stick, and carries side_, the repeat deadline and down_ from one
 * poll to the next, so it must be called regularly. lost clears all of that state.
 */
#include "shell/app/PadInput.h"

namespace pilezo2 {
namespace {
bool isDirection(PadAction action) {
  return action == PadAction::MoveLeft || action == PadAction::MoveRight || action == PadAction::MoveDown;
}
}  // namespace

void PadInput::buttonDown(int button) {
  if (!steering()) return;
  switch (padActionOf(settings_, button)) {
    case PadAction::MoveFall: return target_.action(MoveFall);
    case PadAction::TurnLeft: return target_.action(TurnLeft);
    case PadAction::TurnRight: return target_.action(TurnRight);
    case PadAction::Pause: return target_.pauseKey();
    case PadAction::MoveDown:
    case PadAction::MoveLeft:
    case PadAction::MoveRight:
      // The range check keeps the shift inside the 32-bit mask.
      if (button >= 0 && button < kPadButtonCount) pressedSincePoll_ |= 1u << button;
      return;
    case PadAction::None: return;
  }
}

void PadInput::buttonUp(int button) {
  if (!steering()) return;
  switch (padActionOf(settings_, button)) {
    case PadAction::MoveFall: return target_.releaseDrop();
    case PadAction::TurnLeft:
    case PadAction::TurnRight: return target_.releaseTurn();
    default: return;
  }
}

void PadInput::move(Side side) { target_.action(side == Side::Left ? MoveLeft : MoveRight); }

void PadInput::polled(std::uint32_t heldButtons, int stickX, int stickY, std::int64_t nowMs) {
  if (!steering()) return;
  const std::uint32_t buttons = heldButtons | pressedSincePoll_;
  pressedSincePoll_ = 0;
  bool left = stickX <= -kPadStickThreshold;
  bool right = stickX >= kPadStickThreshold;
  bool down = stickY >= kPadStickThreshold;
  for (int button = 0; button < kPadButtonCount; ++button) {
    if ((buttons & (1u << button)) == 0) continue;
    const PadAction action = padActionOf(settings_, button);
    if (!isDirection(action)) continue;
    left |= action == PadAction::MoveLeft;
    right |= action == PadAction::MoveRight;
    down |= action == PadAction::MoveDown;
  }
  // Both sides at once cancel out; a side wins over down, so a D-pad rolled from down to
  // a side moves without dropping.
  const Side side = left == right ? Side::None : (left ? Side::Left : Side::Right);
  // A new side moves at once and arms the first repeat after repeatDelay; while the side is held,
  // each later move adds repeatRate to the deadline. Example: with a delay of 250 and a rate of
  // 50, a push at t=0 moves again at 250, 300 and 350.
  if (side != Side::None && side != side_) {
    move(side);
    nextRepeatMs_ = nowMs + settings_.repeatDelay;
  } else if (side != Side::None && repeats() && nowMs >= nextRepeatMs_) {
    move(side);
    nextRepeatMs_ += settings_.repeatRate;
  }
  side_ = side;
  // Down counts only when no side is pushed, and the soft drop starts and ends on its edges rather
  // than at every poll.
  const bool softDrop = down && side == Side::None;
  if (softDrop && !down_) target_.action(MoveDown);
  if (!softDrop && down_) target_.releaseDrop();
  down_ = softDrop;
}

void PadInput::lost() {
  // Buttons held at that moment never come up: end their drop and turn latch here.
  target_.releaseDrop();
  target_.releaseTurn();
  side_ = Side::None;
  down_ = false;
  pressedSincePoll_ = 0;
  target_.padLost();
}

}  // namespace pilezo2
