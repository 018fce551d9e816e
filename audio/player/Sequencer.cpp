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

Resolved resolveInstrument(XmModule& m, const ChannelState& ch) {
  if (ch.instrumentIndex >= m.instrumentCount) return {m.blankInstrument, m.blankSample};
  const XmInstrument& ins = m.instruments[ch.instrumentIndex];
  const std::uint8_t slot = ch.lastNote < kKeyMapNotes ? ins.keyMap[ch.lastNote] : kMaxSamplesPerInstrument;
  if (slot >= kMaxSamplesPerInstrument) return {ins, m.blankSample};
  return {ins, *ins.samples[slot]};
}

// Envelopes and fade-out, run at every tick of the row.
void runEnvelopes(ChannelState& ch, const XmInstrument& ins) {
  if ((ins.panningType & EnvelopeOn) && !ch.panEnv.done) {
    envelopeStep(ch.panEnv, panningShape(ins), ch.keyReleased);
    ch.updateFlags |= PanChanged;
  }
  if (ch.keyReleased) {
    ch.fadeVolume = std::max<std::int32_t>(ch.fadeVolume - ins.fadeout, 0);
    ch.updateFlags |= VolChanged;
  }
}

void stepVolumeEnvelope(ChannelState& ch, const XmInstrument& ins) {
  if (!ch.volEnv.done) {
    envelopeStep(ch.volEnv, volumeShape(ins), ch.keyReleased);
    ch.updateFlags |= VolChanged;
  }
}

void startChannelRow(Sequencer& seq, XmModule& m, ChannelState& ch, const PatternCell& cell) {
  const bool porta = cell.effect == kTonePorta || cell.effect == kTonePortaVolSlide;
  const bool hasNote = cell.note != 0 && cell.note != kKeyOffNote;
  if (cell.instrument != 0 && !porta) ch.instrumentIndex = static_cast<std::uint8_t>(cell.instrument - 1);
  if (hasNote && !porta) ch.lastNote = static_cast<std::uint8_t>(cell.note - 1);

  const Resolved r = resolveInstrument(m, ch);
  if (!porta && ch.instrumentIndex < m.instrumentCount) ch.sample = &r.sample;
  ChannelContext c{seq, m, ch, cell, r.instrument, r.sample, ch.volume, ch.period, ch.pan};

  if (ch.lastEffect == kTremolo && cell.effect != kTremolo) ch.volume += ch.volumeDelta;
  ch.lastEffect = cell.effect;
  ch.volumeDelta = 0;
  ch.updateFlags = 0;

  if (hasNote) {
    ch.realNote = static_cast<std::uint8_t>(r.sample.relativeNote + cell.note - 1);
    ch.notePeriod = notePeriodOf(m.linearPeriods(), ch.realNote, r.sample.finetune);
    if (!porta) ch.period = ch.notePeriod;
    ch.updateFlags = Trigger;
  }
  ch.periodDelta = 0;
  ch.updateFlags |= FreqChanged | VolChanged;
  if (cell.instrument != 0) resetChannel(ch, r.sample);
  if (cell.volumeByte != 0) applyVolumeColumnRowStart(c, cell.volumeByte);
  if (cell.note == kKeyOffNote || cell.effect == kKeyOffEffect) ch.keyReleased = true;
  if (r.instrument.volumeType & EnvelopeOn) {
    stepVolumeEnvelope(ch, r.instrument);
  } else if (ch.keyReleased) {
    ch.volEnv.value = 0;  // without a volume envelope, key off silences the note at once
  }
  runEnvelopes(ch, r.instrument);
  applyEffectRowStart(c);
  autoVibrato(ch, r.instrument);
  updateVoice(seq, ch, r.sample);
}

void continueChannelRow(Sequencer& seq, XmModule& m, ChannelState& ch, const PatternCell& cell) {
  const Resolved r = resolveInstrument(m, ch);
  ChannelContext c{seq, m, ch, cell, r.instrument, r.sample};
  ch.volumeDelta = 0;
  ch.periodDelta = 0;
  ch.updateFlags = 0;
  if (r.instrument.volumeType & EnvelopeOn) stepVolumeEnvelope(ch, r.instrument);
  runEnvelopes(ch, r.instrument);
  applyVolumeColumnLaterTick(c);
  applyEffectLaterTick(c);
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
