#include "audio/player/Sequencer.h"

#include <algorithm>

#include "audio/player/ChannelContext.h"
#include "audio/player/ChannelOps.h"
#include "audio/player/Effects.h"
#include "audio/player/Envelope.h"
#include "audio/player/Periods.h"
#include "audio/player/VoiceUpdate.h"

namespace pilezo2::audio {
namespace {

constexpr std::uint32_t kMissingPatternRows = 64;
constexpr std::uint8_t kTonePorta = 3;
constexpr std::uint8_t kTonePortaVolSlide = 5;
constexpr std::uint8_t kTremolo = 7;
constexpr std::uint8_t kKeyOffEffect = 20;
constexpr std::uint8_t kExtended = 14;
constexpr std::uint8_t kNoteDelayZero = 0xD0;  // ED0 plays its note at once
constexpr std::uint8_t kNoteDelayLast = 0xDF;
constexpr std::uint8_t kKeyOffTickMask = 31;
constexpr std::uint8_t kVolumePorta = 0xF0;   // volume column Fx: tone portamento
constexpr std::uint8_t kVolumeSetFirst = 0x10;
constexpr std::uint8_t kVolumeSetLast = 0x50;
constexpr std::uint8_t kVolumeSetPan = 0xC;

const XmPattern* patternAt(const XmModule& m, std::uint32_t orderPos) {
  if (orderPos >= m.orderTable.size()) return nullptr;
  const std::uint8_t number = m.orderTable[orderPos];
  return number < m.patterns.size() ? &m.patterns[number] : nullptr;
}

std::uint32_t rowCountAt(const XmModule& m, std::uint32_t orderPos) {
  const XmPattern* p = patternAt(m, orderPos);
  return p != nullptr ? p->rowCount : kMissingPatternRows;
}

// The cells of the current row, or none when the row has nothing to play.
const PatternCell* currentRow(const XmModule& m) {
  const XmPattern* p = patternAt(m, m.orderPos);
  if (p == nullptr || p->cells.empty() || m.channelCount == 0 || m.row >= p->rowCount) return nullptr;
  return &p->cells[static_cast<std::size_t>(m.row) * m.channelCount];
}

struct Resolved {
  const XmInstrument& instrument;
  XmSample& sample;
};

// The instrument a cell's instrument number and the channel's note select, and the sample
// its key map gives.
Resolved resolveInstrument(XmModule& m, const ChannelState& ch) {
  if (ch.instrumentIndex >= m.instrumentCount) return {m.blankInstrument, m.blankSample};
  const XmInstrument& ins = m.instruments[ch.instrumentIndex];
  const std::uint8_t slot = ch.lastNote < kKeyMapNotes ? ins.keyMap[ch.lastNote] : kMaxSamplesPerInstrument;
  if (slot >= kMaxSamplesPerInstrument) return {ins, m.blankSample};
  return {ins, *ins.samples[slot]};
}

// What the channel sounds: the instrument and sample of the note that last started.
Resolved sounding(XmModule& m, const ChannelState& ch) {
  return {ch.noteInstrument != nullptr ? *ch.noteInstrument : m.blankInstrument,
          ch.sample != nullptr ? *ch.sample : m.blankSample};
}

// Envelopes and fade-out, run at every tick of the row.
void runEnvelopes(ChannelState& ch, const XmInstrument& ins) {
  if ((ins.volumeType & EnvelopeOn) && !ch.volEnv.done) {
    envelopeStep(ch.volEnv, volumeShape(ins), ch.keyReleased);
    ch.updateFlags |= VolChanged;
  }
  if ((ins.panningType & EnvelopeOn) && !ch.panEnv.done) {
    envelopeStep(ch.panEnv, panningShape(ins), ch.keyReleased);
    ch.updateFlags |= PanChanged;
  }
  if (ch.keyReleased) {
    ch.fadeVolume = std::max<std::int32_t>(ch.fadeVolume - ins.fadeout, 0);
    ch.updateFlags |= VolChanged;
  }
}

// A note starts: the sample its instrument maps it to becomes the channel's sound.
void startNote(XmModule& m, ChannelState& ch, std::uint8_t note) {
  ch.lastNote = static_cast<std::uint8_t>(note - 1);
  const Resolved r = resolveInstrument(m, ch);
  ch.sample = &r.sample;
  ch.noteInstrument = &r.instrument;
  ch.realNote = static_cast<std::uint8_t>(r.sample.relativeNote + note - 1);
  ch.notePeriod = notePeriodOf(m.linearPeriods(), ch.realNote, r.sample.finetune);
  ch.period = ch.notePeriod;
  ch.updateFlags |= Trigger | FreqChanged;
}

// Tone portamento towards the cell's note, tuned as the sounding sample is.
void aimPortamento(XmModule& m, ChannelState& ch, std::uint8_t note) {
  const Resolved r = sounding(m, ch);
  ch.realNote = static_cast<std::uint8_t>(r.sample.relativeNote + note - 1);
  ch.notePeriod = notePeriodOf(m.linearPeriods(), ch.realNote, r.sample.finetune);
}

bool isNoteDelay(const PatternCell& cell) {
  return cell.effect == kExtended && cell.param > kNoteDelayZero && cell.param <= kNoteDelayLast;
}

bool isPortamento(const PatternCell& cell) {
  return cell.effect == kTonePorta || cell.effect == kTonePortaVolSlide || cell.volumeByte >= kVolumePorta;
}

// The note and instrument of a cell, as FastTracker 2 takes them at the start of a row.
void takeNote(XmModule& m, ChannelState& ch, const PatternCell& cell) {
  const bool keyOffNote = cell.note == kKeyOffNote;
  const bool hasInstrument = cell.instrument != 0;
  if (isPortamento(cell)) {
    if (keyOffNote) keyOff(ch, sounding(m, ch).instrument);
    if (cell.note != 0 && !keyOffNote) aimPortamento(m, ch, cell.note);
  } else if (cell.effect == kKeyOffEffect && cell.param == 0) {
    keyOff(ch, sounding(m, ch).instrument);  // K00: a key off, whatever note the cell holds
    if (hasInstrument) restoreSampleVolume(ch, sounding(m, ch).sample);
    return;
  } else if (keyOffNote) {
    keyOff(ch, sounding(m, ch).instrument);
  } else if (cell.note != 0) {
    // After a missing sample, a note without instrument number starts at its own
    // sample's volume and panning (the reference players agree on this).
    const bool afterMissing = !hasInstrument && ch.sample != nullptr && ch.sample->loopMode == 0;
    startNote(m, ch, cell.note);
    if (afterMissing) restoreSampleVolume(ch, sounding(m, ch).sample);
  }
  if (hasInstrument) {
    restoreSampleVolume(ch, sounding(m, ch).sample);
    if (!keyOffNote) restartEnvelopes(ch);
  }
}

void startChannelRow(Sequencer& seq, XmModule& m, ChannelState& ch, const PatternCell& cell) {
  if (cell.instrument != 0) ch.instrumentIndex = static_cast<std::uint8_t>(cell.instrument - 1);

  // The tremolo's last offset stays heard at the row start: in the volume when the
  // tremolo ends, as the running offset when it goes on.
  const bool tremoloGoesOn = ch.lastEffect == kTremolo && cell.effect == kTremolo;
  if (ch.lastEffect == kTremolo && !tremoloGoesOn) ch.volume += ch.volumeDelta;
  ch.lastEffect = cell.effect;
  if (!tremoloGoesOn) ch.volumeDelta = 0;
  ch.updateFlags = 0;
  ch.periodDelta = 0;

  // A note delay leaves the whole cell for its tick; the sounding note goes on meanwhile.
  const bool delayed = isNoteDelay(cell);
  if (!delayed) takeNote(m, ch, cell);
  ch.updateFlags |= FreqChanged | VolChanged;

  const Resolved r = sounding(m, ch);
  ChannelContext c{seq, m, ch, cell, r.instrument, r.sample};
  if (!delayed && cell.volumeByte != 0) applyVolumeColumnRowStart(c, cell.volumeByte);
  runEnvelopes(ch, r.instrument);
  applyEffectRowStart(c);
  if (tremoloGoesOn) tremoloWithoutAdvancing(ch);
  if (ch.tremorSilenced) ch.volumeDelta = -ch.volume;
  autoVibrato(ch, r.instrument);
  updateVoice(seq, ch, r.sample);
}

// The delayed cell of a note delay, at its tick: its note (or the last one again) starts,
// with its sample's volume when the cell names an instrument, then the cell's volume or
// panning applies. A key off without an instrument number ignores the panning, as the
// reference players do.
void startDelayedCell(XmModule& m, ChannelState& ch, const PatternCell& cell) {
  const bool keyOffNote = cell.note == kKeyOffNote;
  if (keyOffNote) {
    keyOff(ch, sounding(m, ch).instrument);
  } else if (cell.note != 0) {
    startNote(m, ch, cell.note);
  } else if (ch.sample != nullptr) {
    startNote(m, ch, static_cast<std::uint8_t>(ch.lastNote + 1));
  }
  if (cell.instrument != 0) restoreSampleVolume(ch, sounding(m, ch).sample);
  restartEnvelopes(ch);
  const std::uint8_t b = cell.volumeByte;
  if (b >= kVolumeSetFirst && b <= kVolumeSetLast) {
    ch.volume = b - kVolumeSetFirst;
    setVolumeHeard(ch);
    ch.updateFlags |= VolChanged;
  } else if ((b >> 4) == kVolumeSetPan && !(keyOffNote && cell.instrument == 0)) {
    ch.pan = (b & 0x0F) * 16;
    ch.updateFlags |= PanChanged;
  }
}

void continueChannelRow(Sequencer& seq, XmModule& m, ChannelState& ch, const PatternCell& cell) {
  ch.volumeDelta = 0;
  ch.periodDelta = 0;
  ch.updateFlags = 0;
  if (isNoteDelay(cell) && m.tick == (cell.param & 0x0Fu)) startDelayedCell(m, ch, cell);
  if (cell.effect == kKeyOffEffect && m.tick == (cell.param & kKeyOffTickMask)) {
    keyOff(ch, sounding(m, ch).instrument);
  }
  const Resolved r = sounding(m, ch);
  ChannelContext c{seq, m, ch, cell, r.instrument, r.sample};
  runEnvelopes(ch, r.instrument);
  applyVolumeColumnLaterTick(c);
  applyEffectLaterTick(c);
  if (ch.tremorSilenced) {
    ch.volumeDelta = -ch.volume;
    ch.updateFlags |= VolChanged;
  }
  autoVibrato(ch, r.instrument);
  updateVoice(seq, ch, r.sample);
}

void startRow(Sequencer& seq, XmModule& m) {
  m.nextRow = -1;
  m.nextOrder = -1;
  seq.rowJumped = false;
  const PatternCell* cells = currentRow(m);
  if (cells == nullptr) return;
  for (int i = 0; i < m.channelCount; ++i) {
    startChannelRow(seq, m, seq.channels[static_cast<std::size_t>(i)], cells[i]);
  }
}

void continueRow(Sequencer& seq, XmModule& m) {
  const PatternCell* cells = currentRow(m);
  if (cells == nullptr) return;
  for (int i = 0; i < m.channelCount; ++i) {
    continueChannelRow(seq, m, seq.channels[static_cast<std::size_t>(i)], cells[i]);
  }
}

// Where the song goes after this row when no effect decided it.
void chooseNextRow(XmModule& m) {
  if (m.nextRow != -1) return;
  m.nextRow = static_cast<std::int32_t>(m.row + 1);
  if (static_cast<std::uint32_t>(m.nextRow) >= rowCountAt(m, m.orderPos)) {
    const std::uint32_t next = m.orderPos + 1;
    m.nextOrder = static_cast<std::int32_t>(next < m.songLength ? next : m.restartPosition);
    m.nextRow = 0;
  }
}

void moveToNextRow(XmModule& m) {
  if (m.nextOrder >= 0) m.orderPos = static_cast<std::uint32_t>(m.nextOrder);
  if (m.nextRow >= 0) m.row = static_cast<std::uint32_t>(m.nextRow);
  // A break or loop may name a row the pattern does not have: start it from its top.
  if (m.row >= rowCountAt(m, m.orderPos)) m.row = 0;
}

}  // namespace

void playTick(Sequencer& seq) {
  XmModule& m = *seq.module;
  if (m.tick == 0) {
    moveToNextRow(m);
    startRow(seq, m);
    chooseNextRow(m);
  } else {
    continueRow(seq, m);
  }
  m.tick += 1;
  if (m.tick >= m.speed + m.patternDelayTicks) {
    m.tick = 0;
    m.patternDelayTicks = 0;
  }
}

}  // namespace pilezo2::audio
