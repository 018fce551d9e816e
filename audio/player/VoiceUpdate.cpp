#include "audio/player/VoiceUpdate.h"

#include <algorithm>
#include <cstdlib>

#include "audio/player/Periods.h"

namespace pilezo2::audio {
namespace {

constexpr std::uint32_t kOutputRate = 44100;
constexpr std::int32_t kLowestRate = 100;
constexpr std::int32_t kMaxPan = 255;
// 255 / 2^35: full channel volume, envelope, fade-out and global volume give 127.
constexpr float kVolumeScale = 255.0f / 34359738368.0f;
// Far above any musical volume (127 at full scale), low enough that gain products stay
// inside 32 bits whatever a damaged envelope or a large global volume asks.
constexpr double kVolumeLimit = 1 << 22;

int twinOf(std::uint32_t index) {
  return static_cast<int>(index < static_cast<std::uint32_t>(kTwinOffset) ? index + kTwinOffset
                                                                         : index - kTwinOffset);
}

// The channel moves to the twin voice, which takes over the old note's state; the old
// voice ramps down to silence over the mixer's ramp and the new note ramps up from 0.
Voice& triggerNote(Sequencer& seq, ChannelState& ch, const XmSample& s) {
  Voice* v = &seq.voices[static_cast<std::size_t>(ch.voice)];
  if (v->voiceSample != nullptr) {
    const int twin = twinOf(v->voiceIndex);
    Voice& copy = seq.voices[static_cast<std::size_t>(twin)];
    copy = *v;
    copy.voiceIndex = static_cast<std::uint32_t>(twin);
    v->voiceVolume = 0;
    v->targetGainFirst = 0;
    v->targetGainSecond = 0;
    ch.voice = twin;
    v = &copy;
  }
  v->voiceSample = &s;
  if (v->pendingOffset >= s.loopEnd()) v->pendingOffset = 0;
  v->posInt = v->pendingOffset;
  v->posFrac = 0;
  v->direction = Forwards;
  v->pendingOffset = 0;
  v->gainFirst = 0;
  v->gainSecond = 0;
  v->rampFramesLeft = 0;
  return *v;
}

void updateVolume(Voice& v, const ChannelState& ch, std::int32_t globalVolume) {
  const double product = static_cast<double>(ch.volume + ch.volumeDelta) * ch.volEnv.value *
                         ch.fadeVolume * globalVolume * static_cast<double>(kVolumeScale);
  const auto vol = static_cast<std::int32_t>(std::clamp(product, -kVolumeLimit, kVolumeLimit));
  v.voiceVolume = vol;
  v.targetGainFirst = (kMaxPan - v.voicePan) * vol / kMaxPan;
  v.targetGainSecond = v.voicePan * vol / kMaxPan;
}

void updatePan(Voice& v, const ChannelState& ch) {
  const std::int64_t room = (128 - std::abs(std::int64_t{ch.pan} - 128)) / 32;
  const std::int64_t p = ch.pan + room * (std::int64_t{ch.panEnv.value} - 32);
  v.voicePan = static_cast<std::int32_t>(std::clamp<std::int64_t>(p, 0, kMaxPan));
  v.targetGainFirst = (kMaxPan - v.voicePan) * v.voiceVolume / kMaxPan;
  v.targetGainSecond = v.voiceVolume * v.voicePan / kMaxPan;
}

void updateFrequency(Voice& v, const ChannelState& ch, bool linear) {
  const std::int32_t f = linear ? linearFrequency(ch.period, ch.periodDelta)
                                : amigaFrequency(ch.period, ch.periodDelta);
  v.frequency = f;
  const auto rate = static_cast<std::uint64_t>(std::max(f, kLowestRate));
  v.stepInt = static_cast<std::uint32_t>(rate / kOutputRate);
  v.stepFrac = static_cast<std::uint32_t>(((rate % kOutputRate) << 32) / kOutputRate);
}

}  // namespace

void updateVoice(Sequencer& seq, ChannelState& ch, const XmSample& s) {
  if (std::int64_t{ch.period} + ch.periodDelta == 0) ch.updateFlags &= static_cast<std::uint8_t>(~FreqChanged);
  Voice* v = &seq.voices[static_cast<std::size_t>(ch.voice)];
  if (ch.updateFlags & Trigger) v = &triggerNote(seq, ch, s);
  if (ch.updateFlags & CutNote) v->voiceSample = nullptr;
  if (ch.updateFlags & VolChanged) {
    updateVolume(*v, ch, seq.module->globalVolume.load(std::memory_order_relaxed));
  }
  if (ch.updateFlags & PanChanged) updatePan(*v, ch);
  if (ch.updateFlags & FreqChanged) updateFrequency(*v, ch, seq.module->linearPeriods());
  if (ch.updateFlags & ResetPosition) {
    v->posInt = 0;
    v->posFrac = 0;
    v->pendingOffset = 0;
  }
}

}  // namespace pilezo2::audio
