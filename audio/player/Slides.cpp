/*
 * Volume slide and tone portamento step, run on the ticks that apply these effects; both clamp
 * instead of overshooting.
 */
#include "audio/player/ChannelOps.h"

#include <algorithm>

namespace pilezo2::audio {
namespace {
constexpr std::int32_t kMaxVolume = 64;
}

void volumeSlide(ChannelState& ch) {
  setVolumeHeard(ch);
  const int x = ch.volSlideMemory >> 4;
  const int y = ch.volSlideMemory & 0x0F;
  // An up nibble wins over a down nibble when both are set.
  if (x != 0) {
    ch.volume = std::min(ch.volume + x, kMaxVolume);
  } else if (y != 0) {
    ch.volume = std::max(ch.volume - y, 0);
  }
  ch.updateFlags |= VolChanged;
}

void portaStep(ChannelState& ch) {
  const std::int32_t speed = 4 * ch.portaSpeed;
  if (ch.period < ch.portaTarget) {
    // Never passes the target, e.g. period 1000, target 1010, speed 4 steps by 16 and stops at
    // 1010.
    ch.period = std::min(ch.period + speed, ch.portaTarget);
  } else if (ch.period > ch.portaTarget) {
    ch.period = std::max(ch.period - speed, ch.portaTarget);
  }
  ch.updateFlags |= FreqChanged;
}

}  // namespace pilezo2::audio
