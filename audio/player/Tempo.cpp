#include <algorithm>

#include "audio/player/Sequencer.h"

namespace pilezo2::audio {
namespace {

// A tick lasts 2.5 / bpm seconds, counted as FastTracker 2 and the reference players
// count it: 110,250 / bpm frames at 44,100 Hz, in integers (882 at 125 BPM). The
// single-precision arithmetic this player once used gave one frame less wherever bpm
// divides 110,250 (881 at 125 BPM), so at those tempos the music drifted against the
// tracker's timing by a frame a tick: audible where two channels must stay in step.
constexpr std::uint32_t kTickUnits = 110250;
// The tempo effect reaches 255 at most; a header asking more (up to 65,535) would run a
// tick for every output frame or two.
constexpr std::uint32_t kFastestBpm = 255;

}  // namespace

void setBpm(XmModule& m, std::uint32_t bpm) {
  m.bpm = std::clamp<std::uint32_t>(bpm, 1, kFastestBpm);
  m.samplesPerTick = kTickUnits / m.bpm;
}

void resetSequencer(Sequencer& seq, XmModule& m, std::int32_t volume) {
  for (std::size_t i = 0; i < seq.voices.size(); ++i) {
    seq.voices[i] = Voice{};
    seq.voices[i].voiceIndex = static_cast<std::uint32_t>(i);
    seq.voices[i].stepInt = 1;
  }
  m.nextOrder = -1;
  m.nextRow = -1;
  m.globalVolume.store(volume, std::memory_order_relaxed);
  m.speed = m.defaultSpeed;
  m.row = 0;
  m.orderPos = 0;
  m.samplesLeftInTick = 0;
  m.tick = 0;
  m.patternDelayTicks = 0;
  setBpm(m, m.defaultBpm);
  for (int i = 0; i < m.channelCount && i < kMaxChannels; ++i) {
    seq.channels[static_cast<std::size_t>(i)] = ChannelState{};
    seq.channels[static_cast<std::size_t>(i)].voice = i;
  }
  seq.rowJumped = false;
  seq.module = &m;
}

}  // namespace pilezo2::audio
