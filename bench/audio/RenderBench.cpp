// Rendering speed of the loader-free path: sequencer plus mixer, one minute of output per
// iteration, no device. Real time is 60 s per iteration; the ratio is the speed-up.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/mixer/PlaybackState.h"
#include "audio/xm/ModuleLoader.h"
#include "tools/xmwrite/XmWriter.h"

namespace {

using namespace pilezo2::audio;
namespace xw = pilezo2::xmwrite;

// Whole mix blocks in sixty seconds of output at kOutputRate; the integer division drops any
// partial block, so a "minute" is rounded down to a whole number of blocks.
constexpr std::uint32_t kMinuteBlocks = 60 * kOutputRate / kBlockFrames;
constexpr double kPi = 3.14159265358979323846;

// Builds a looped tone with one cycle every `period` samples, plus a third harmonic weighted by
// `harmonics`. The loop spans the whole sample, so a held note never runs past its end. The peak
// stays under 12000 × (1 + harmonics), which is at most 15600 for the 0.3 used here.
xw::Sample toneSample(int period, int length, double harmonics) {
  xw::Sample s;
  for (int i = 0; i < length; ++i) {
    const double t = 2 * kPi * i / period;
    s.pcm.push_back(static_cast<std::int16_t>(12000 * (std::sin(t) + harmonics * std::sin(3 * t))));
  }
  s.loop = xw::Loop::Forward;
  s.loopLength = static_cast<std::uint32_t>(length);
  return s;
}

// A linear congruential generator seeded with 1 gives the same noise on every run. The exponential
// falls to about exp(-6) ≈ 0.0025 of full level at the last sample. The sample has no loop, so the
// hit dies away.
xw::Sample drumSample(int length) {
  xw::Sample s;
  std::uint32_t noise = 1;
  for (int i = 0; i < length; ++i) {
    noise = noise * 1103515245u + 12345u;
    const double decay = std::exp(-6.0 * i / length);
    s.pcm.push_back(static_cast<std::int16_t>(((noise >> 16) % 20000 - 10000) * decay));
  }
  return s;
}

// With `envelope` set, the instrument also gets a volume envelope, a fadeout and vibrato, so the
// mixer's envelope and vibrato work is part of what is timed.
xw::Instrument instrument(const xw::Sample& s, bool envelope) {
  xw::Instrument ins;
  ins.samples.push_back(s);
  if (envelope) {
    ins.volumeEnvelope = {{{0, 64}, {8, 48}, {40, 32}, {80, 0}}, true, true, false, 2, 0, 0};
    ins.fadeout = 512;
    ins.vibratoDepth = 4;
    ins.vibratoRate = 8;
  }
  return ins;
}

// 8 channels: melody, harmony, bass and drums over 4 patterns, with a few effects.
xw::Song fixtureSong(int channels, bool everyRow) {
  xw::Song song;
  song.channelCount = static_cast<std::uint16_t>(channels);
  song.speed = 6;
  song.bpm = 125;
  song.instruments = {instrument(toneSample(64, 1024, 0.3), true), instrument(toneSample(128, 2048, 0.1), false),
                      instrument(drumSample(3000), false)};
  for (int p = 0; p < 4; ++p) {
    xw::Pattern& pat = song.patterns.emplace_back(64, channels);
    for (int r = 0; r < 64; ++r) {
      for (int c = 0; c < channels; ++c) {
        // When everyRow is false, each group of four channels plays at its own rate. Lane 0 plays
        // every 2nd row, lane 1 every 4th, lane 2 every 8th, and lane 3 on rows 2, 6, 10 and so
        // on. For example, with 8 channels, row 0 plays channels 0, 1, 2, 4, 5 and 6.
        const bool plays = everyRow || (c % 4 == 0 && r % 2 == 0) || (c % 4 == 1 && r % 4 == 0) ||
                           (c % 4 == 2 && r % 8 == 0) || (c % 4 == 3 && r % 4 == 2);
        if (!plays) continue;
        // Lane 3 uses instrument 3 (the drum), lane 2 uses instrument 2 an octave lower, and the
        // rest use instrument 1. For example, row 0, channel 2, pattern 0 gives note 37 + 14 − 12
        // = 39.
        const int kind = c % 4 == 3 ? 3 : c % 4 == 2 ? 2 : 1;
        const auto note = static_cast<std::uint8_t>(37 + (r * 5 + c * 7 + p * 3) % 24 - (kind == 2 ? 12 : 0));
        xw::Cell& cell = pat.at(r, c);
        cell = {note, static_cast<std::uint8_t>(kind), 0x30, 0, 0};
        // Rows 4, 20, 36 and 52 get vibrato. Rows 12, 28, 44 and 60 get a volume slide.
        if (r % 16 == 4) cell.effect = 4, cell.param = 0x44;       // vibrato
        if (r % 16 == 12) cell.effect = 10, cell.param = 0x02;     // volume slide
      }
    }
  }
  song.orders = {0, 1, 2, 3};
  return song;
}

// The playback state is allocated once, and preparePlayback runs inside the loop. Each iteration
// therefore restarts the song from its beginning, and only the preparation and the mixing are
// timed.
void renderMinute(benchmark::State& state, XmModule& module) {
  auto playback = std::make_unique<PlaybackState>();
  for (auto _ : state) {
    preparePlayback(*playback, module, 64);
    for (std::uint32_t b = 0; b < kMinuteBlocks; ++b) mixBlock(*playback);
    benchmark::DoNotOptimize(playback->ring.data());
  }
  // kIsRate divides by the elapsed time, so the counter reads as seconds of audio rendered per
  // second. For example, 10 iterations in 2 s give 600 / 2 = 300 times real time.
  state.counters["x_real_time"] =
      benchmark::Counter(60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FixtureMinute8Channels(benchmark::State& state) {
  // The song is written as XM bytes and loaded back outside the timed loop, so the fixture reaches
  // the mixer through the same loader as a real module.
  const std::vector<std::uint8_t> bytes = xw::buildXm(fixtureSong(8, false));
  auto m = loadModuleFromMemory(bytes);
  renderMinute(state, *m);
}
BENCHMARK(BM_FixtureMinute8Channels)->Unit(benchmark::kMillisecond);

void BM_Fixture32ChannelsAllBusy(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = xw::buildXm(fixtureSong(32, true));
  auto m = loadModuleFromMemory(bytes);
  renderMinute(state, *m);
}
BENCHMARK(BM_Fixture32ChannelsAllBusy)->Unit(benchmark::kMillisecond);

// The modules of the shared folder, one benchmark each, when the folder is there.
const bool registeredRealModules = [] {
  // The error_code overload makes a missing folder produce no entries instead of an exception.
  // This lambda runs during static initialization, before the benchmark main parses its arguments.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(PILEZO2_SHARED_XM_DIR, error)) {
    if (entry.path().extension() != ".xm") continue;
    const std::string path = entry.path().string();
    // The path is captured by value, so each registered benchmark keeps its own copy after the
    // loop moves on.
    benchmark::RegisterBenchmark(("BM_RealModuleMinute/" + entry.path().filename().string()).c_str(),
                                 [path](benchmark::State& state) {
                                   auto m = loadModule(path.c_str());
                                   // A file that fails to load is reported as skipped instead of
                                   // stopping the whole run.
                                   if (!m) {
                                     state.SkipWithError("does not load");
                                     return;
                                   }
                                   renderMinute(state, *m);
                                 })
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
