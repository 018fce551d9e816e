/*
 * Carries out the E effects: the parameter's high nibble picks the command and its low nibble y
 * gives the value. applyExtendedRowStart handles the once-per-row commands: fine slides, wave
 * control, finetune, pattern loop and delay, panning and the EC0 cut. applyExtendedLaterTick
 * handles retrigger and later note cuts, keyed on the module's current tick.
 */
#include <algorithm>

#include "audio/player/ChannelOps.h"
#include "audio/player/Effects.h"

namespace pilezo2::audio {
namespace {

enum ExtendedEffect : int {
  FinePortaUp = 1, FinePortaDown = 2, VibratoWave = 4, SetFinetune = 5, PatternLoop = 6,
  TremoloWave = 7, SetPanning = 8, Retrigger = 9, FineVolumeUp = 10, FineVolumeDown = 11,
  NoteCut = 12, PatternDelay = 14,  // ED, the note delay, is taken by the row start
};

constexpr std::int32_t kMaxVolume = 64;

void patternLoop(ChannelContext& c, int y) {
  ChannelState& ch = c.ch;
  // E60 marks the current row as the loop start.
  if (y == 0) {
    ch.loopRow = c.module.row;
    return;
  }
  // The first arrival sets the count to y, and each later arrival takes one off; while the count
  // is non-zero the row jumps back. Example: E62 counts 2, 1, then 0, so the section plays three
  // times and the count ends at 0 for a fresh loop later.
  ch.loopCount = ch.loopCount == 0 ? static_cast<std::uint32_t>(y) : ch.loopCount - 1;
  if (ch.loopCount != 0) c.module.nextRow = static_cast<std::int32_t>(ch.loopRow);
}

}  // namespace

void applyExtendedRowStart(ChannelContext& c) {
  ChannelState& ch = c.ch;
  const int x = c.cell.param >> 4;
  const auto y = static_cast<std::uint8_t>(c.cell.param & 0x0F);
  switch (x) {
    // Acts once at row start, on the same ×4 scale as the tick portamentos.
    case FinePortaUp: ch.period -= 4 * remember(ch.finePortaUpMemory, y); break;
    case FinePortaDown: ch.period += 4 * remember(ch.finePortaDownMemory, y); break;
    case VibratoWave: ch.waveControl = static_cast<std::uint8_t>((ch.waveControl & 0xF0) | y); break;
    case SetFinetune:
      // Written into the sample itself; never into the shared blank sample.
      if (&c.sample != &c.module.blankSample) c.sample.finetune = static_cast<std::int8_t>(y);
      break;
    case PatternLoop: patternLoop(c, y); break;
    case TremoloWave:
      ch.waveControl = static_cast<std::uint8_t>((ch.waveControl & 0x0F) | (y << 4));
      break;
    case SetPanning:
      // y of 0..15 maps to a pan of 0..240.
      ch.pan = y * 16;
      ch.updateFlags |= PanChanged;
      break;
    case FineVolumeUp:
      // setVolumeHeard ends any tremor silence; the volume stays within 0..64.
      setVolumeHeard(ch);
      ch.volume = std::min(ch.volume + remember(ch.fineVolUpMemory, y), kMaxVolume);
      ch.updateFlags |= VolChanged;
      break;
    case FineVolumeDown:
      setVolumeHeard(ch);
      ch.volume = std::max(ch.volume - remember(ch.fineVolDownMemory, y), 0);
      ch.updateFlags |= VolChanged;
      break;
    // The delay is counted in ticks from the current speed: EE2 at speed 6 gives 12 ticks.
    case PatternDelay: c.module.patternDelayTicks = y * c.module.speed; break;
    case NoteCut:
      if (y == 0) {  // FastTracker 2 cuts at once: EC0 is a cut on the row's first tick
        ch.volume = 0;
        setVolumeHeard(ch);
        ch.updateFlags |= VolChanged;
      }
      break;
    default: break;
  }
}

void applyExtendedLaterTick(ChannelContext& c) {
  ChannelState& ch = c.ch;
  const int x = c.cell.param >> 4;
  const std::uint32_t y = c.cell.param & 0x0F;
  const std::uint32_t tick = c.module.tick;
  switch (x) {
    case Retrigger:
      // Retriggers every y ticks; a y of 0 never retriggers.
      if (y != 0 && tick % y == 0) ch.updateFlags |= Trigger | FreqChanged | VolChanged;
      break;
    case NoteCut:
      // Cuts at tick y; EC0 is handled at row start instead.
      if (tick == y) {
        ch.volume = 0;
        ch.updateFlags |= VolChanged;
      }
      break;
    default: break;
  }
}

}  // namespace pilezo2::audio
