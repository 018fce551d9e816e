// The clock and the sleeps of the game path.
#include <chrono>
#include <thread>

#include "engine/Engine.h"

namespace pilezo2 {

namespace {
constexpr unsigned kFastestLevel = 20;
constexpr std::uint16_t kFastestInterval = 10;
}  // namespace

std::uint16_t gravityInterval(unsigned level) {
  if (level < 10) return static_cast<std::uint16_t>(1000 - 90 * level);
  if (level < kFastestLevel) return static_cast<std::uint16_t>(310 - 15 * level);
  return kFastestInterval;
}

// Nanoseconds of the steady clock: Game::clockFrequency is 10^9 ticks per second.
std::int64_t readClock() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Linux sleeps are already fine-grained; there is no timer resolution to raise.
void preciseSleep(int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace pilezo2
