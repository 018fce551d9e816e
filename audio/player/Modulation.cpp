/*
 * Applies the per-tick modulation effects to a channel: vibrato and auto-vibrato add to
 * periodDelta, tremolo sets volumeDelta, and tremor switches tremorSilenced. Each sets the update
 * flag its change needs, so the voice update picks it up. Vibrato and tremolo positions live in
 * -32..31 and wrap through advancePosition.
 */
#include "audio/player/ChannelOps.h"

#include <algorithm>

#include "audio/player/Waveforms.h"

namespace pilezo2::audio {
namespace {

constexpr int kWaveTop = 31;   // positions run -32..31
constexpr int kWaveSpan = 64;
constexpr std::int32_t kMaxVolume = 64;
constexpr std::uint8_t kTremorHeard = 0x80;

// Wraps once past 31, e.g. position 30 plus speed 5 gives 35, then -29.
std::int8_t advancePosition(std::int8_t position, std::uint8_t speed) {
  int next = position + speed;
  if (next > kWaveTop) next -= kWaveSpan;
  return static_cast<std::int8_t>(next);
}

}  // namespace

void vibrato(ChannelState& ch) {
  const int a = vibratoAmplitude(ch.waveControl & 3, ch.vibPos);
  // Clearing the low two bits makes the offset a multiple of 4, e.g. amplitude 255 and depth 15
  // give 3825 >> 5 = 119, then 116.
  const int d = ((a * ch.vibDepth) >> 5) & ~3;
  ch.periodDelta = ch.vibPos >= 0 ? -d : d;
  ch.updateFlags |= FreqChanged;
}

void advanceVibrato(ChannelState& ch) { ch.vibPos = advancePosition(ch.vibPos, ch.vibSpeed); }

void tremoloWithoutAdvancing(ChannelState& ch) {
  const int a = tremoloAmplitude((ch.waveControl >> 4) & 3, ch.tremPos, ch.vibPos);
  std::int32_t delta = (ch.tremDepth * a) >> 6;
  if (ch.tremPos >= 0) {
    // Clamped so volume plus offset stays within 0..64.
    delta = std::min(delta, kMaxVolume - ch.volume);
  } else {
    delta = -std::min(delta, ch.volume);
  }
  ch.volumeDelta = delta;
  ch.tremorSilenced = false;
  ch.updateFlags |= VolChanged;
}

void tremolo(ChannelState& ch) {
  tremoloWithoutAdvancing(ch);
  ch.tremPos = advancePosition(ch.tremPos, ch.tremSpeed);
}

void tremor(ChannelState& ch) {
  bool heard = (ch.tremorCount & kTremorHeard) != 0;
  // The low seven bits count down the ticks left in the current phase; bit 7 says whether it is
  // heard.
  int left = (ch.tremorCount & 0x7F) - 1;
  if (left < 0) {
    heard = !heard;
    // Countdown exhausted: the phase flips and reloads from the on or off length.
    left = heard ? ch.tremorOn : ch.tremorOff;
  }
  ch.tremorCount = static_cast<std::uint8_t>((heard ? kTremorHeard : 0) | left);
  ch.tremorSilenced = !heard;
  ch.updateFlags |= VolChanged;
}

void setVolumeHeard(ChannelState& ch) { ch.tremorSilenced = false; }

void autoVibrato(ChannelState& ch, const XmInstrument& ins) {
  const int a = autoVibratoAmplitude(ins.vibratoType, static_cast<int>(ch.autoVibPos));
  std::int32_t v = ins.vibratoDepth * a;
  // A non-zero sweep ramps the depth up, e.g. sweep 4 gives a quarter on the tick after a note
  // starts.
  if (ins.vibratoSweep != 0) v = static_cast<std::int32_t>(ch.autoVibSweepCount) * v / ins.vibratoSweep;
  // Adds to any vibrato offset already set this tick rather than replacing it.
  ch.periodDelta += v >> 6;
  ch.autoVibSweepCount = std::min<std::uint32_t>(ch.autoVibSweepCount + 1, ins.vibratoSweep);
  ch.autoVibPos += ins.vibratoRate;
  if (ch.autoVibPos > 255) ch.autoVibPos -= 256;
  ch.updateFlags |= FreqChanged;
}

}  // namespace pilezo2::audio
