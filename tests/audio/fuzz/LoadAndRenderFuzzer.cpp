// libFuzzer target: any byte string is loaded as a module and, when it loads, played
// through the sequencer and mixer for two seconds.
//
// The state gets no output ring, so mixBlock stops at its float buffer: the 16-bit
// conversion and the ring have a fixed geometry no module can change, and filling and
// converting two seconds of ring per input took most of the run.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "audio/mixer/PlaybackState.h"
#include "audio/xm/ModuleLoader.h"

namespace {
constexpr std::uint32_t kBlocksToRender = 100;  // two seconds
constexpr std::int32_t kVolume = 64;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pilezo2::audio;
  std::unique_ptr<XmModule> module = loadModuleFromMemory(std::span<const std::uint8_t>(data, size));
  if (!module) return 0;
  auto state = std::make_unique<PlaybackState>();
  resetSequencer(state->sequencer, *module, kVolume);
  state->playingModule = module.get();
  for (std::uint32_t i = 0; i < kBlocksToRender; ++i) mixBlock(*state);
  return 0;
}
