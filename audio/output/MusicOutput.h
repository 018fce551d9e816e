#pragma once
// The music's way out: an SDL audio device that plays the two-second ring in an endless
// loop, and an output thread that re-mixes each ring block as soon as the device has
// played past it. One MusicOutput per copy of the game; only one module plays at a time.
#include <cstdint>
#include <memory>
#include <thread>

#include "audio/mixer/PlaybackState.h"
#include "audio/xm/XmModule.h"

namespace pilezo2::audio {

class MusicOutput {
 public:
  MusicOutput();
  ~MusicOutput();
  MusicOutput(const MusicOutput&) = delete;
  MusicOutput& operator=(const MusicOutput&) = delete;

  // Stops whatever played, restarts the module from its first order position with the
  // given global volume, pre-fills the whole ring on this thread and starts the device and
  // the output thread. False for no module or when no device can be opened (the module
  // then stays the playing one, without sound).
  bool startPlayback(XmModule* module, std::int32_t volume);
  // False for no module. Waits for the output thread to end, then closes the device.
  bool stopPlayback(XmModule* module);
  void pausePlayback();
  void resumePlayback();
  // Heard after the ring latency (about two seconds); not clamped.
  void setGlobalVolume(XmModule* module, std::int32_t volume);

  XmModule* playingModule() const { return state_->playingModule; }
  bool deviceOpen() const { return device_ != 0; }
  // Frames the device has played since the start (the play position).
  std::uint64_t playedFrames() const { return playedFrames_.load(std::memory_order_acquire); }
  // Blocks mixed since the start, pre-fill included.
  std::uint32_t blocksMixed() const { return state_->blocksMixed.load(std::memory_order_acquire); }

 private:
  static void deviceCallback(void* self, std::uint8_t* stream, int bytes);
  void refillLoop();
  bool openDevice();
  void closeDevice();

  std::unique_ptr<PlaybackState> state_;
  std::uint32_t device_ = 0;
  bool sdlAudioInitialised_ = false;
  std::atomic<std::uint64_t> playedFrames_{0};
  std::thread thread_;
};

// Stops the output if it plays this module, then frees the module. False for none.
bool freeModule(MusicOutput& output, std::unique_ptr<XmModule>& module);

}  // namespace pilezo2::audio
