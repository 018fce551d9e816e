#pragma once
// A game that never sleeps through an animation or a poll and plays no music: what every
// test of the engine and of the matches built on it wants.
#include <cstdio>

#include "engine/Game.h"

namespace pilezo2::testing {

inline void quietGame(Game& g) {
  g.pollSleepMs = 1;
  g.actionWaitMs = 1;
  g.stopPollMs = 1;
  g.clearFrameMs = 0;
  g.clearPauseMs = 0;
  g.fillFrameMs = 0;
  g.gameOverHoldMs = 0;
  g.winFrameMs = 0;
  g.settings.downWait = 0;
  std::snprintf(g.settings.music, sizeof g.settings.music, "%s", kNoMusic);
}

}  // namespace pilezo2::testing
