// xm2wav: renders an XM module through the game's own loader, sequencer and mixer, with
// no audio device, into a WAV file.
//
//   xm2wav [-s seconds] [-v volume] [-e] input.xm [output.wav]
//
// -s: seconds to render (default 60); -v: global volume 0..64 (default 64);
// -e: report when the song first passes its last order position (its length before it
// loops). Without an output file nothing is written (useful with -e or for timing).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "audio/mixer/PlaybackState.h"
#include "audio/xm/ModuleLoader.h"
#include "tools/xm2wav/WavFile.h"

namespace {

using namespace pilezo2::audio;

constexpr int kDefaultSeconds = 60;
constexpr int kDefaultVolume = 64;

struct Options {
  double seconds = kDefaultSeconds;
  int volume = kDefaultVolume;
  bool reportEnd = false;
  const char* input = nullptr;
  const char* output = nullptr;
};

bool parseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-s") == 0 && i + 1 < argc) {
      o.seconds = std::atof(argv[++i]);
    } else if (std::strcmp(argv[i], "-v") == 0 && i + 1 < argc) {
      o.volume = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "-e") == 0) {
      o.reportEnd = true;
    } else if (o.input == nullptr) {
      o.input = argv[i];
    } else if (o.output == nullptr) {
      o.output = argv[i];
    } else {
      return false;
    }
  }
  return o.input != nullptr && o.seconds >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parseOptions(argc, argv, o)) {
    std::fprintf(stderr, "usage: xm2wav [-s seconds] [-v volume] [-e] input.xm [output.wav]\n");
    return 2;
  }
  std::unique_ptr<XmModule> module = loadModule(o.input);
  if (!module) {
    std::fprintf(stderr, "xm2wav: %s: not a module this player can load\n", o.input);
    return 1;
  }
  auto state = std::make_unique<PlaybackState>();
  preparePlayback(*state, *module, o.volume);

  WavWriter wav;
  if (o.output != nullptr && !wav.open(o.output)) {
    std::fprintf(stderr, "xm2wav: cannot write %s\n", o.output);
    return 1;
  }
  const auto blocks = static_cast<std::uint64_t>(o.seconds * kOutputRate / kBlockFrames + 0.5);
  const std::uint32_t lastOrder = module->songLength > 0 ? module->songLength - 1u : 0u;
  bool onLastOrder = false;
  double endSeconds = -1.0;
  for (std::uint64_t b = 0; b < blocks; ++b) {
    const std::uint32_t block = state->fillBlock;
    mixBlock(*state);
    if (o.output != nullptr) wav.write(ringBlock(*state, block), kBlockFrames);
    if (o.reportEnd && endSeconds < 0) {
      if (module->orderPos == lastOrder) onLastOrder = true;
      if (onLastOrder && module->orderPos != lastOrder) {
        endSeconds = static_cast<double>(b * kBlockFrames) / kOutputRate;
      }
    }
  }
  if (o.output != nullptr && !wav.close()) {
    std::fprintf(stderr, "xm2wav: cannot write %s\n", o.output);
    return 1;
  }
  if (o.reportEnd) {
    if (endSeconds >= 0) {
      std::printf("song end: %.3f s\n", endSeconds);
    } else {
      std::printf("song end: not reached in %.3f s\n", o.seconds);
    }
  }
  return 0;
}
