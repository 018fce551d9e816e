#pragma once
// A pad the game-controller layer knows, turned into the game's actions: buttons act when
// they go down and up; the direction (D-pad or bound buttons, and the left stick) is
// sampled at every poll and moves the piece once when pushed, then repeats after the key
// repeat delay at the key repeat rate while held; held down, it keeps the soft drop going.
#include <cstdint>

#include "shell/app/InputHandler.h"
#include "shell/app/PadButtons.h"

namespace pilezo2 {

// Half the stick's travel counts as pushed.
inline constexpr int kPadStickThreshold = 16384;

class PadInput {
 public:
  PadInput(const Settings& settings, InputTarget& target) : settings_(settings), target_(target) {}

  void buttonDown(int button);
  void buttonUp(int button);
  // `heldButtons` has bit b set for each button b held; the stick runs -32768..32767,
  // y growing downwards; `nowMs` is any steady millisecond clock.
  void polled(std::uint32_t heldButtons, int stickX, int stickY, std::int64_t nowMs);
  // The pad in use was pulled out: what it held is let go, and the game hears of it.
  void lost();

 private:
  enum class Side : std::uint8_t { None, Left, Right };
  bool steering() const { return settings_.useJoy != 0; }
  bool repeats() const { return settings_.repeatDelay > 0 && settings_.repeatRate > 0; }
  void move(Side side);

  const Settings& settings_;
  InputTarget& target_;
  // Direction buttons pressed since the last poll, so that a tap between two polls
  // still moves the piece.
  std::uint32_t pressedSincePoll_ = 0;
  Side side_ = Side::None;
  std::int64_t nextRepeatMs_ = 0;
  bool down_ = false;
};

}  // namespace pilezo2
