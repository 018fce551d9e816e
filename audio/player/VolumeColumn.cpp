/*
 * Interprets a cell's volume column byte, once at the row start and again on each later tick of
 * the row. Set volume, fine slides (8x, 9x), vibrato speed and set panning act only at row start;
 * slides 6x/7x, panning slides Dx/Ex and vibrato depth Bx act on both, and at later ticks Bx also
 * runs the vibrato and Fx steps the portamento.
 */
#include <algorithm>

#include "audio/player/ChannelOps.h"
#include "audio/player/Effects.h"

namespace pilezo2::audio {
namespace {

constexpr std::int32_t kMaxVolume = 64;

void slideDown(ChannelState& ch, int y) {
  setVolumeHeard(ch);
  ch.volume = std::max(ch.volume - y, 0);
  ch.updateFlags |= VolChanged;
}

void slideUp(ChannelState& ch, int y) {
  setVolumeHeard(ch);
  ch.volume = std::min(ch.volume + y, kMaxVolume);
  ch.updateFlags |= VolChanged;
}

void panBy(ChannelState& ch, int amount) {
  ch.pan += amount;  // not clamped here; the voice update clamps the result
  ch.updateFlags |= PanChanged;
}

}  // namespace

void applyVolumeColumnRowStart(ChannelContext& c, std::uint8_t b) {
  ChannelState& ch = c.ch;
  const int y = b & 0x0F;
  // 0x10..0x50 maps to volume 0..64.
  if (b >= 0x10 && b <= 0x50) {
    ch.volume = b - 0x10;
    setVolumeHeard(ch);
    ch.updateFlags |= VolChanged;
    return;
  }
  switch (b >> 4) {
    case 0x6: slideDown(ch, y); break;
    case 0x7: slideUp(ch, y); break;
    case 0x8: slideDown(ch, y); break;
    case 0x9: slideUp(ch, y); break;
    case 0xA: ch.vibSpeed = static_cast<std::uint8_t>(y); break;
    case 0xB: ch.vibDepth = static_cast<std::uint8_t>(y); break;
    case 0xC:
      // Panning 0..240 in steps of 16.
      ch.pan = y * 16;
      ch.updateFlags |= PanChanged;
      break;
    case 0xD: panBy(ch, -y); break;
    case 0xE: panBy(ch, y); break;
    case 0xF:
      // Zero keeps the previous speed; the target is the note period the cell's note set.
      if (y != 0) ch.portaSpeed = static_cast<std::uint8_t>(y * 16);
      ch.portaTarget = ch.notePeriod;
      // Without the trigger the sounding note keeps playing and slides instead of restarting.
      ch.updateFlags &= static_cast<std::uint8_t>(~Trigger);
      break;
    default: break;
  }
}

void applyVolumeColumnLaterTick(ChannelContext& c) {
  ChannelState& ch = c.ch;
  const std::uint8_t b = c.cell.volumeByte;
  const int y = b & 0x0F;
  // Set-volume bytes fall to the default here, so they act only once.
  switch (b >> 4) {
    case 0x6: slideDown(ch, y); break;
    case 0x7: slideUp(ch, y); break;
    case 0xB:
      ch.vibDepth = static_cast<std::uint8_t>(y);
      vibrato(ch);
      advanceVibrato(ch);
      break;
    case 0xD: panBy(ch, -y); break;
    case 0xE: panBy(ch, y); break;
    case 0xF: portaStep(ch); break;
    default: break;
  }
}

}  // namespace pilezo2::audio
