#pragma once
// Everything the output thread works on while a module plays: the module, the sequencer's
// channel and voice tables, the float mix buffer and the 16-bit ring. The output thread
// and the threads that start, stop, pause or change the music meet only through the
// atomic flags.
#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "audio/mixer/OutputFormat.h"
#include "audio/player/Sequencer.h"
#include "audio/xm/XmModule.h"

namespace pilezo2::audio {

struct PlaybackState {
  XmModule* playingModule = nullptr;
  Sequencer sequencer;
  alignas(16) std::array<float, kBlockFrames * kOutputChannels> mixBuffer{};
  std::vector<std::int16_t> ring;  // kRingFrames stereo frames, left sample first
  std::uint32_t fillBlock = 0;     // next ring block to mix
  std::atomic<bool> outputPaused{false};
  std::atomic<bool> stopRequested{false};
  std::atomic<bool> mixBusy{false};
  std::atomic<bool> threadExited{true};
  // Counts mixed blocks; the device side reads it (acquire) before it reads the ring, so
  // every block it plays was completely written first.
  std::atomic<std::uint32_t> blocksMixed{0};
};

// Sets up a fresh start of the module: voices, channels, song position, tempo and the
// global volume; allocates the (silent) ring. No device is involved.
void preparePlayback(PlaybackState& st, XmModule& m, std::int32_t volume);
// Mixes ring block fillBlock, running the sequencer whenever a tick's worth of frames
// has been mixed, then moves fillBlock on.
void mixBlock(PlaybackState& st);
// The 884 stereo frames of one ring block.
const std::int16_t* ringBlock(const PlaybackState& st, std::uint32_t block);

}  // namespace pilezo2::audio
