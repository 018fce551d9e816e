#pragma once
#include <cstdint>

namespace pilezo2 {

// The game's own generator. Every copy of a network match sets the same state, so the
// exact recurrence (not a library generator) is what keeps their pieces identical.
class GameRandom {
 public:
  std::uint32_t get() const { return state_; }
  void set(std::uint32_t state) { state_ = state; }
  std::uint32_t draw() {
    state_ = state_ * 1103515245u + 12345u;
    return state_ >> 16;
  }

 private:
  std::uint32_t state_ = 0;
};

}  // namespace pilezo2
