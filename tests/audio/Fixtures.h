#pragma once
// Small modules built with the XM writer, and a bare player over them (sequencer and
// mixer without a device).
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/mixer/PlaybackState.h"
#include "audio/xm/ModuleLoader.h"
#include "tools/xmwrite/XmWriter.h"

namespace pilezo2::audio::testing {

namespace xw = pilezo2::xmwrite;

constexpr std::uint8_t kC4 = 49;  // note number of C-4 (realNote 48)

// A looped 16-bit sample of `length` values, all `level`.
xw::Sample flatSample(std::int16_t level, std::uint32_t length = 256);
// One instrument holding `sample` on every key.
xw::Instrument instrumentWith(const xw::Sample& sample);
// `channels` channels, one pattern of `rows` rows, speed 6, 125 BPM, linear periods and
// one instrument with a flat, looped sample of volume 64.
xw::Song basicSong(int channels = 1, int rows = 64);

std::unique_ptr<XmModule> loadSong(const xw::Song& song);

struct TestPlayer {
  explicit TestPlayer(const xw::Song& song, std::int32_t volume = 64);
  void tick() { playTick(state->sequencer); }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) tick();
  }
  ChannelState& channel(int i) { return state->sequencer.channels[static_cast<std::size_t>(i)]; }
  Voice& voiceOf(int ch) { return state->sequencer.voices[static_cast<std::size_t>(channel(ch).voice)]; }
  Voice& voice(int i) { return state->sequencer.voices[static_cast<std::size_t>(i)]; }
  // Mixes `blocks` blocks and returns their 16-bit frames, left then right.
  std::vector<std::int16_t> render(int blocks);

  std::unique_ptr<XmModule> module;
  std::unique_ptr<PlaybackState> state;
};

}  // namespace pilezo2::audio::testing
