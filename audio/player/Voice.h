#pragma once
// One mixer voice: what the sequencer wants heard (sample, rate, gains) and the mixer's
// running position and volume ramp.
#include <cstdint>

#include "audio/xm/XmModule.h"

namespace pilezo2::audio {

constexpr int kVoiceCount = 256;
constexpr int kMixedVoices = 64;
// Channel i alternates between voices i and i + kTwinOffset, so a new note can ramp up on
// one while the old note ramps down on the other.
constexpr int kTwinOffset = 32;

enum Direction : std::uint32_t { Forwards = 1, Backwards = 2 };

struct Voice {
  std::uint32_t voiceIndex = 0;
  const XmSample* voiceSample = nullptr;  // none: silent, skipped by the mixer
  std::int32_t frequency = 0;
  std::int32_t voiceVolume = 0;
  std::int32_t voicePan = 0;
  std::uint32_t pendingOffset = 0;
  std::uint32_t posInt = 0, posFrac = 0;
  std::uint32_t stepInt = 0, stepFrac = 0;
  std::uint32_t direction = 0;
  std::int32_t targetGainFirst = 0, targetGainSecond = 0;
  std::int32_t lastTargetFirst = 0, lastTargetSecond = 0;
  std::int32_t gainFirst = 0, gainSecond = 0;
  float rampFirst = 0.0f, rampSecond = 0.0f;
  std::uint32_t rampFramesLeft = 0;
};

}  // namespace pilezo2::audio
