#include "shell/app/InputRules.h"

namespace pilezo2 {
namespace {
constexpr unsigned kButton1 = 1, kButton2 = 2, kButton3 = 4, kButton4 = 8;
}

BoundKey boundKeyOf(const Settings& s, KeyCode code) {
  const struct {
    std::uint16_t key;
    BoundKey bound;
  } order[] = {
      {s.moveDown, BoundKey::MoveDown},   {s.moveFall, BoundKey::MoveFall},
      {s.moveLeft, BoundKey::MoveLeft},   {s.moveRight, BoundKey::MoveRight},
      {s.turnLeft, BoundKey::TurnLeft},   {s.turnRight, BoundKey::TurnRight},
      {s.pause, BoundKey::Pause},
  };
  for (const auto& b : order) {
    if (b.key == code) return b.bound;
  }
  return BoundKey::None;
}

KeyRelease keyReleaseOf(const Settings& s, KeyCode code) {
  return {code == s.moveDown || code == s.moveFall, code == s.turnLeft || code == s.turnRight};
}

StickMove stickMoveOf(std::uint16_t x, std::uint16_t y) {
  const bool down = y >= kStickHigh;
  const bool left = x < kStickLow;
  const bool right = x >= kStickHigh;
  // A diagonal with down is a dead corner: it neither moves, drops nor ends a drop.
  if (down) return {left || right ? StickAction::Nothing : StickAction::SoftDrop, false};
  // Every poll that is not down ends a drop, also after a move to the side.
  if (left) return {StickAction::Left, true};
  if (right) return {StickAction::Right, true};
  return {StickAction::Nothing, true};
}

StickButtons stickButtonsOf(unsigned b) {
  return {(b & (kButton1 | kButton3)) != 0, (b & (kButton2 | kButton4)) != 0,
          (b & (kButton3 | kButton4)) != 0};
}

}  // namespace pilezo2
