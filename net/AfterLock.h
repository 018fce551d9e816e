#pragma once
// What a handler decides under the table lock but must do after releasing it: log lines,
// redraws and calls into the engine, none of which may run with the table lock held.
#include <cstdint>
#include <optional>

#include "engine/Game.h"

namespace pilezo2::net {

inline constexpr int kLogLineBytes = 256;
inline constexpr int kMaxDeferredLines = 8;

struct StartOrder {
  std::uint8_t level = 0;
  std::uint8_t height = 0;
  std::uint32_t seed = 0;
};

struct AfterLock {
  struct Line {
    char text[kLogLineBytes];
    ColorRef colour;
  };
  Line lines[kMaxDeferredLines];
  int lineCount = 0;
  std::uint16_t rebuildSlots = 0;  // one bit per slot whose miniature changed
  bool stopNetwork = false;
  bool drawOpponents = false;
  bool showScores = false;
  bool showScoresUnlessBusy = false;
  bool refreshView = false;
  bool stopGame = false;
  bool winAnimation = false;
  bool fitWindow = false;
  bool countdown = false;
  bool startIfAllReady = false;
  std::optional<StartOrder> start;
  std::optional<PauseState> pause;

  // printf-style, cut to the line's size.
  void log(ColorRef colour, const char* format, ...) __attribute__((format(printf, 3, 4)));
  void rebuild(int slot) { rebuildSlots = static_cast<std::uint16_t>(rebuildSlots | (1u << slot)); }
};

}  // namespace pilezo2::net
