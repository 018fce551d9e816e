/*
 * Maps key and stick events to InputTarget calls. Presses are matched by Qt key against the
 * command keys first, then by code against the bindings. Releases can end a drop and a turn and
 * signal ready, all in one event. Every stick method does nothing while useJoy is 0.
 */
#include "shell/app/InputHandler.h"

#include "shell/app/InputRules.h"

namespace pilezo2 {

void InputHandler::keyPressed(KeyCode code, int qtKey) {
  // The command keys are looked at first, so a binding on their scan code never acts.
  const CommandKey command = commandKeyOf(qtKey);
  if (command != CommandKey::None) return target_.commandKey(command);
  // boundKeyOf returns the first match, so a code bound to both moveDown and pause acts only as
  // MoveDown.
  switch (boundKeyOf(settings_, code)) {
    case BoundKey::MoveDown: return target_.action(MoveDown);
    case BoundKey::MoveFall: return target_.action(MoveFall);
    case BoundKey::MoveLeft: return target_.action(MoveLeft);
    case BoundKey::MoveRight: return target_.action(MoveRight);
    case BoundKey::TurnLeft: return target_.action(TurnLeft);
    case BoundKey::TurnRight: return target_.action(TurnRight);
    case BoundKey::Pause: return target_.pauseKey();
    case BoundKey::None: return;
  }
}

void InputHandler::keyReleased(KeyCode code, int qtKey) {
  // Unlike presses, a release checks drop and turn separately, so one code bound to both ends
  // both. Space is tested by Qt key, apart from any binding.
  const KeyRelease release = keyReleaseOf(settings_, code);
  if (release.drop) target_.releaseDrop();
  if (release.turn) target_.releaseTurn();
  if (isSpaceKey(qtKey)) target_.readyKey();
}

void InputHandler::stickMoved(std::uint16_t x, std::uint16_t y) {
  if (settings_.useJoy == 0) return;
  // The action comes before the drop release. A diagonal with down gives Nothing and no release,
  // so a drop held there continues.
  const StickMove move = stickMoveOf(x, y);
  switch (move.action) {
    case StickAction::Left: target_.action(MoveLeft); break;
    case StickAction::Right: target_.action(MoveRight); break;
    case StickAction::SoftDrop: target_.action(MoveDown); break;
    case StickAction::Nothing: break;
  }
  if (move.releaseDrop) target_.releaseDrop();
}

void InputHandler::stickButtonsDown(unsigned buttons) {
  if (settings_.useJoy == 0) return;
  const StickButtons b = stickButtonsOf(buttons);
  if (b.turnLeft) target_.action(TurnLeft);
  if (b.turnRight) target_.action(TurnRight);
  if (b.instantDrop) target_.action(MoveFall);
}

void InputHandler::stickButtonsUp(unsigned /*buttons*/) {
  if (settings_.useJoy == 0) return;
  // Any button let go ends a turn, whichever it was. An instant drop is never released here.
  target_.releaseTurn();
}

}  // namespace pilezo2
