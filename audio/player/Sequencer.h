#pragma once
// The tick-driven sequencer: advances the song position, interprets the pattern cells of
// every channel and turns each channel's state into mixer voice parameters. It runs on
// the output thread, called by the mixer once per tick's worth of output frames.
#include <array>
#include <cstdint>

#include "audio/player/ChannelState.h"
#include "audio/player/Voice.h"
#include "audio/xm/XmModule.h"

namespace pilezo2::audio {

// The channel and voice tables, shared by whatever module is playing.
struct Sequencer {
  XmModule* module = nullptr;
  std::array<ChannelState, kMaxChannels> channels{};
  std::array<Voice, kVoiceCount> voices{};
  bool rowJumped = false;  // a position jump was met earlier in the current row
};

// bpm and samplesPerTick (output frames per tick, 110,250 / bpm). The tempo is kept within 1..255, the
// range of the tempo effect, so a tick always lasts at least 432 frames.
void setBpm(XmModule& m, std::uint32_t bpm);
// Song position, tempo, channels and voices as they are when a module starts.
void resetSequencer(Sequencer& seq, XmModule& m, std::int32_t volume);
void playTick(Sequencer& seq);

}  // namespace pilezo2::audio
