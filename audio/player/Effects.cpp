/*
 * Carries out the effect column for one channel. applyEffectRowStart runs on a row's first tick.
 * It mostly stores parameters into per-channel memories, sets volume, panning, speed or song
 * position, and drops the row's note trigger for tone portamento. applyEffectLaterTick runs on the
 * other ticks and applies the slides, vibrato, tremolo, arpeggio, retrigger and tremor from those
 * memories. Both work through a ChannelContext and report what changed by OR-ing UpdateFlags into
 * the channel. E effects are passed on to the ExtendedEffects functions.
 */
#include "audio/player/Effects.h"

#include <algorithm>

#include "audio/player/ChannelOps.h"
#include "audio/player/Envelope.h"
#include "audio/player/Periods.h"

namespace pilezo2::audio {
namespace {

// Effect numbers follow the XM column: 0 to 9 are the digits and 10 onwards the letters A to Z, so
// 16 is G and 33 is X.
enum Effect : std::uint8_t {
  Arpeggio = 0, PortaUp = 1, PortaDown = 2, TonePorta = 3, Vibrato = 4, TonePortaVolSlide = 5,
  VibratoVolSlide = 6, Tremolo = 7, SetPanning = 8, SampleOffset = 9, VolumeSlide = 10,
  PositionJump = 11, SetVolume = 12, PatternBreak = 13, Extended = 14, SetSpeed = 15,
  SetGlobalVolume = 16, GlobalVolumeSlide = 17, KeyOff = 20, SetEnvelopePos = 21,
  PanningSlide = 25, MultiRetrigger = 27, Tremor = 29, ExtraFinePorta = 33,
};

constexpr std::int32_t kHighestPeriod = 56;  // portamento up stops here
constexpr std::int32_t kMaxVolume = 64;
constexpr std::int32_t kMaxGlobalVolume = 64;
constexpr std::int32_t kMaxPan = 255;
constexpr std::uint32_t kSpeedLimit = 32;  // below: ticks per row; from here: tempo
constexpr int kMaxBreakRow = 63;
// Under linear periods one semitone is 64 period units.
constexpr std::int32_t kLinearSemitone = 64;

int highNibble(std::uint8_t v) { return v >> 4; }
int lowNibble(std::uint8_t v) { return v & 0x0F; }

void arpeggio(ChannelContext& c) {
  const std::uint8_t p = c.cell.param;
  if (p == 0) return;
  // The tick cycles through the base note, the high-nibble offset and the low-nibble offset.
  // Example: param 0x47 on tick 4 gives phase 1, so the offset is 4 semitones; with linear periods
  // periodDelta becomes 256.
  const std::uint32_t phase = c.module.tick % 3;
  const int offset = phase == 1 ? highNibble(p) : phase == 2 ? lowNibble(p) : 0;
  if (c.module.linearPeriods()) {
    c.ch.periodDelta = offset * kLinearSemitone;
  } else {
    const auto shifted = static_cast<std::uint8_t>(c.ch.realNote + offset);
    // Amiga periods are not linear in pitch, so the offset is the difference between the table
    // periods of the shifted note and the real note at the sample's finetune.
    c.ch.periodDelta = amigaPeriod(shifted, c.sample.finetune) - amigaPeriod(c.ch.realNote, c.sample.finetune);
  }
  c.ch.updateFlags |= FreqChanged;
}

void sampleOffset(ChannelContext& c) {
  if (c.cell.param != 0) c.ch.offsetMemory = c.cell.param;
  // The parameter counts units of 256, so 0x10 starts at 4096. A zero parameter reuses the last
  // offset.
  const std::uint32_t offset = c.ch.offsetMemory * 256;
  if (offset >= c.sample.loopEnd()) {
    // Past the sample's end the new note starts silent, as in FastTracker 2.
    if (c.ch.updateFlags & Trigger) c.ch.updateFlags |= CutNote;
  } else {
    c.seq.voices[static_cast<std::size_t>(c.ch.voice)].pendingOffset = offset;
  }
}

void positionJump(ChannelContext& c) {
  XmModule& m = c.module;
  m.nextRow = 0;
  // An order number beyond the song restarts at order 0. rowJumped tells a pattern break later on
  // the same row to keep this order.
  m.nextOrder = c.cell.param < m.songLength ? c.cell.param : 0;
  c.seq.rowJumped = true;
}

void patternBreak(ChannelContext& c) {
  XmModule& m = c.module;
  // The parameter is read as two decimal digits, so 0x25 is row 25; any target above 63 becomes
  // row 0.
  const int target = 10 * highNibble(c.cell.param) + lowNibble(c.cell.param);
  m.nextRow = target > kMaxBreakRow ? 0 : target;
  if (!c.seq.rowJumped) m.nextOrder = static_cast<std::int32_t>(m.orderPos + 1);
  if (m.nextOrder >= m.songLength) m.nextOrder = 0;
}

void extraFinePorta(ChannelContext& c) {
  const int x = highNibble(c.cell.param);
  const auto y = static_cast<std::uint8_t>(lowNibble(c.cell.param));
  // The period moves by y itself, not by 4·y as in the other portamentos, so these steps are a
  // quarter of a fine portamento's.
  if (x == 1) c.ch.period -= remember(c.ch.extraFineUpMemory, y);
  if (x == 2) c.ch.period += remember(c.ch.extraFineDownMemory, y);
}

// Multi-retrigger: how each volume code changes the volume.
std::int32_t retriggerVolume(std::uint8_t code, std::int32_t v) {
  // Codes 0 and 8 leave the volume as it is. Example: with v at 40, code 6 gives 26 and code 14
  // gives 60.
  switch (code) {
    case 1: return v - 1;
    case 2: return v - 2;
    case 3: return v - 4;
    case 4: return v - 8;
    case 5: return v - 16;
    case 6: return v * 2 / 3;
    case 7: return v >> 1;
    case 9: return v + 1;
    case 10: return v + 2;
    case 11: return v + 4;
    case 12: return v + 8;
    case 13: return v + 16;
    case 14: return v * 3 / 2;
    case 15: return v * 2;
    default: return v;
  }
}

void multiRetrigger(ChannelContext& c) {
  ChannelState& ch = c.ch;
  // An interval of 0 never retriggers. Otherwise the effect fires on ticks that are multiples of
  // the interval: low nibble 3 fires on ticks 3, 6 and so on.
  if (ch.retrigInterval == 0 || c.module.tick % ch.retrigInterval != 0) return;
  if (ch.retrigVolCode != 0) {
    // The result is clamped to 0..64, so code 15 on a volume of 40 gives 64, not 80.
    ch.volume = std::clamp(retriggerVolume(ch.retrigVolCode, ch.volume), 0, kMaxVolume);
    ch.updateFlags |= VolChanged;
  }
  ch.updateFlags |= Trigger;
}

void globalVolumeSlide(ChannelContext& c) {
  XmModule& m = c.module;
  // Reads the memory stored at row start, so a zero parameter repeats the last slide. The up
  // nibble wins when both are set, and the result stays within 0..64.
  const int x = highNibble(m.globalSlideMemory);
  const int y = lowNibble(m.globalSlideMemory);
  // Relaxed loads and stores suffice, because setGlobalVolume may store from another thread but no
  // other data rides on the value.
  const std::int32_t v = m.globalVolume.load(std::memory_order_relaxed);
  if (x != 0) {
    m.globalVolume.store(std::min(v + x, kMaxGlobalVolume), std::memory_order_relaxed);
  } else if (y != 0) {
    m.globalVolume.store(std::max(v - y, 0), std::memory_order_relaxed);
  }
}

void panningSlide(ChannelContext& c) {
  const int x = highNibble(c.ch.panSlideMemory);
  const int y = lowNibble(c.ch.panSlideMemory);
  if (x != 0) {
    c.ch.pan = std::min(c.ch.pan + x, kMaxPan);
  } else if (y != 0) {
    c.ch.pan = std::max(c.ch.pan - y, 0);
  }
  // PanChanged is set even when both nibbles are zero.
  c.ch.updateFlags |= PanChanged;
}

void clearFlags(ChannelState& ch, std::uint8_t flags) {
  ch.updateFlags &= static_cast<std::uint8_t>(~flags);
}

}  // namespace

void applyEffectRowStart(ChannelContext& c) {
  ChannelState& ch = c.ch;
  XmModule& m = c.module;
  const std::uint8_t p = c.cell.param;
  switch (c.cell.effect) {
    case PortaUp: remember(ch.portaUpMemory, p); break;
    case PortaDown: remember(ch.portaDownMemory, p); break;
    case TonePorta:
      if (p != 0) ch.portaSpeed = p;
      // The row's note does not restart. Its period becomes the target that portaStep moves the
      // current period toward on later ticks.
      ch.portaTarget = ch.notePeriod;
      clearFlags(ch, Trigger | FreqChanged);
      break;
    case Vibrato:
      if (highNibble(p) != 0) ch.vibSpeed = static_cast<std::uint8_t>(highNibble(p));
      if (lowNibble(p) != 0) ch.vibDepth = static_cast<std::uint8_t>(lowNibble(p));
      // Applies the vibrato at its current position without advancing it; the position moves only
      // on later ticks.
      vibrato(ch);
      break;
    case TonePortaVolSlide:
      ch.portaTarget = ch.notePeriod;
      remember(ch.volSlideMemory, p);
      clearFlags(ch, Trigger | FreqChanged);
      break;
    case VibratoVolSlide:
      remember(ch.volSlideMemory, p);
      vibrato(ch);
      break;
    case Tremolo:
      if (highNibble(p) != 0) ch.tremSpeed = static_cast<std::uint8_t>(highNibble(p));
      if (lowNibble(p) != 0) ch.tremDepth = static_cast<std::uint8_t>(lowNibble(p));
      break;
    case SetPanning:
      ch.pan = p;
      ch.updateFlags |= PanChanged;
      break;
    case SampleOffset: sampleOffset(c); break;
    case VolumeSlide: remember(ch.volSlideMemory, p); break;
    case PositionJump: positionJump(c); break;
    case SetVolume:
      ch.volume = p;  // no upper clamp: above 64 the channel is louder
      setVolumeHeard(ch);
      ch.updateFlags |= VolChanged;
      break;
    case PatternBreak: patternBreak(c); break;
    case Extended: applyExtendedRowStart(c); break;
    case SetSpeed:
      if (p < kSpeedLimit) {
        m.speed = p;
      } else {
        setBpm(m, p);
      }
      break;
    case SetGlobalVolume:
      m.globalVolume.store(std::min<std::int32_t>(p, kMaxGlobalVolume), std::memory_order_relaxed);
      ch.updateFlags |= VolChanged;
      break;
    case GlobalVolumeSlide: remember(m.globalSlideMemory, p); break;
    case SetEnvelopePos:
      // Only the volume envelope is moved, and only when it is switched on.
      if (c.instrument.volumeType & EnvelopeOn) setEnvelopePosition(ch.volEnv, volumeShape(c.instrument), p);
      break;
    case PanningSlide:
      // A zero parameter keeps the stored slide and sets no PanChanged.
      if (p != 0) {
        ch.panSlideMemory = p;
        ch.updateFlags |= PanChanged;
      }
      break;
    case MultiRetrigger:
      if (p != 0) {
        ch.retrigInterval = static_cast<std::uint8_t>(lowNibble(p));
        ch.retrigVolCode = static_cast<std::uint8_t>(highNibble(p));
      }
      break;
    case Tremor:  // FastTracker 2 runs the tremor on the later ticks only
      if (p != 0) {
        ch.tremorOn = static_cast<std::uint8_t>(highNibble(p));
        ch.tremorOff = static_cast<std::uint8_t>(lowNibble(p));
      }
      break;
    case ExtraFinePorta: extraFinePorta(c); break;
    default: break;
  }
}

void applyEffectLaterTick(ChannelContext& c) {
  ChannelState& ch = c.ch;
  switch (c.cell.effect) {
    case Arpeggio: arpeggio(c); break;
    case PortaUp:
      // Raises the pitch by 4 period units per memory step, down to a floor of 56. Example: period
      // 100 with memory 0x10 gives 100 − 64 = 36, so the period is held at 56. PortaDown has no
      // ceiling.
      ch.period = std::max(ch.period - 4 * ch.portaUpMemory, kHighestPeriod);
      // Clearing periodDelta drops any offset left from earlier ticks, so the slid period alone
      // sets the pitch.
      ch.periodDelta = 0;
      ch.updateFlags |= FreqChanged;
      break;
    case PortaDown:
      ch.period += 4 * ch.portaDownMemory;
      ch.periodDelta = 0;
      ch.updateFlags |= FreqChanged;
      break;
    case TonePorta:
      ch.periodDelta = 0;
      portaStep(ch);
      break;
    case Vibrato:
      vibrato(ch);
      advanceVibrato(ch);
      break;
    case TonePortaVolSlide:
      ch.periodDelta = 0;
      portaStep(ch);
      volumeSlide(ch);
      break;
    case VibratoVolSlide:
      vibrato(ch);
      advanceVibrato(ch);
      volumeSlide(ch);
      break;
    case Tremolo: tremolo(ch); break;
    case VolumeSlide: volumeSlide(ch); break;
    case Extended: applyExtendedLaterTick(c); break;
    case GlobalVolumeSlide: globalVolumeSlide(c); break;
    case PanningSlide: panningSlide(c); break;
    case MultiRetrigger: multiRetrigger(c); break;
    case Tremor: tremor(ch); break;
    default: break;
  }
}

}  // namespace pilezo2::audio
