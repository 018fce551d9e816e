#include "audio/player/ChannelOps.h"

namespace pilezo2::audio {
namespace {

constexpr std::int32_t kFullFade = 65536;
constexpr std::int32_t kEnvelopeFull = 64;
constexpr std::int32_t kEnvelopeCentre = 32;
constexpr std::uint8_t kKeepPosition = 4;
constexpr std::int32_t kCentrePan = 128;  // a wave nibble of 4 or more keeps its position

}  // namespace

void resetChannel(ChannelState& ch, const XmSample& s) {
  restoreSampleVolume(ch, s);
  restartEnvelopes(ch);
}

void restoreSampleVolume(ChannelState& ch, const XmSample& s) {
  ch.volume = s.volume;
  // A missing sample (loop mode 0: the blank one) gives volume 0, panning centred.
  ch.pan = s.loopMode == 0 ? kCentrePan : static_cast<std::int32_t>(s.panning);
  setVolumeHeard(ch);
  ch.updateFlags |= VolChanged | PanChanged;
}

void restartEnvelopes(ChannelState& ch) {
  ch.volEnv.value = kEnvelopeFull;
  ch.panEnv.value = kEnvelopeCentre;
  // The 16.16 values are left as they were; the next point sets them.
  for (EnvelopeState* env : {&ch.volEnv, &ch.panEnv}) {
    env->tick = 0;
    env->point = 0;
    env->step = 0;
    env->done = false;
  }
  ch.keyReleased = false;
  ch.fadeVolume = kFullFade;
  ch.autoVibPos = 0;
  ch.autoVibSweepCount = 0;
  ch.tremorCount = 0;
  if ((ch.waveControl & 0x0F) < kKeepPosition) ch.vibPos = 0;
  if ((ch.waveControl >> 4) < kKeepPosition) ch.tremPos = 0;
  ch.updateFlags |= VolChanged | PanChanged;
}

void keyOff(ChannelState& ch, const XmInstrument& ins) {
  ch.keyReleased = true;
  if (!(ins.volumeType & EnvelopeOn)) {
    ch.volume = 0;  // a later volume command makes the note heard again
    ch.updateFlags |= VolChanged;
  }
}

}  // namespace pilezo2::audio
