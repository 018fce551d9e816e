/*
 * Turns small songs described with the XM writer into file bytes and loads them back through the
 * real loader. TestPlayer owns one loaded module and its playback state; its constructor loads and
 * prepares playback, after which tick drives the sequencer and render runs the mixer.
 */
#include "tests/audio/Fixtures.h"

#include <stdexcept>

namespace pilezo2::audio::testing {

xw::Sample flatSample(std::int16_t level, std::uint32_t length) {
  xw::Sample s;
  s.pcm.assign(length, level);
  s.loop = xw::Loop::Forward;
  s.loopStart = 0;
  s.loopLength = length;
  s.volume = 64;
  return s;
}

xw::Instrument instrumentWith(const xw::Sample& sample) {
  xw::Instrument ins;
  ins.samples.push_back(sample);
  return ins;
}

xw::Song basicSong(int channels, int rows) {
  xw::Song song;
  song.name = "fixture";
  song.channelCount = static_cast<std::uint16_t>(channels);
  song.orders = {0};
  song.patterns.emplace_back(rows, channels);
  song.instruments.push_back(instrumentWith(flatSample(8000)));
  return song;
}

std::unique_ptr<XmModule> loadSong(const xw::Song& song) {
  const std::vector<std::uint8_t> bytes = xw::buildXm(song);
  return loadModuleFromMemory(bytes);
}

TestPlayer::TestPlayer(const xw::Song& song, std::int32_t volume)
    : module(loadSong(song)), state(std::make_unique<PlaybackState>()) {
  // A failed load throws here rather than handing a null module to preparePlayback.
  if (!module) throw std::runtime_error("fixture module did not load");
  preparePlayback(*state, *module, volume);
}

std::vector<std::int16_t> TestPlayer::render(int blocks) {
  std::vector<std::int16_t> out;
  for (int b = 0; b < blocks; ++b) {
    // The ring block index is taken before mixBlock runs, and that same block is copied out after
    // it.
    const std::uint32_t block = state->fillBlock;
    mixBlock(*state);
    const std::int16_t* p = ringBlock(*state, block);
    out.insert(out.end(), p, p + kBlockFrames * kOutputChannels);
  }
  return out;
}

}  // namespace pilezo2::audio::testing
