/*
 * Plays music through SDL. startPlayback prepares the PlaybackState and pre-mixes all 100 ring
 * blocks on the caller's thread. It then opens and unpauses the device and starts refillLoop on
 * its own thread. SDL's audio thread copies ring frames out in deviceCallback and publishes the
 * running total in playedFrames_. refillLoop reads that total and re-mixes every block the device
 * has moved past. stopPlayback must run before the ring or the module goes away: it ends the
 * thread, closes the device and frees the ring.
 */
#include "audio/output/MusicOutput.h"

#include <SDL.h>
#include <pthread.h>
#include <sched.h>

#include <chrono>
#include <cstring>

namespace pilezo2::audio {
namespace {

// The refill thread wakes this often, which is short against the two seconds of mixed audio the
// ring holds.
constexpr auto kRefillPoll = std::chrono::milliseconds(5);
constexpr auto kPausedPoll = std::chrono::milliseconds(10);
constexpr auto kExitPoll = std::chrono::milliseconds(10);
// SDL's samples field counts frames, so each callback asks for 1024 frames, which is 4096 bytes at
// 4 bytes a frame.
constexpr Uint16 kDeviceBufferFrames = 1024;

// The refill thread should win against the game's own threads; without the right to
// real-time scheduling this fails, harmlessly: the two-second ring absorbs the delays.
void raisePriority(std::thread& t) {
  sched_param param{};
  // The lowest round-robin real-time priority already ranks above ordinary time-sharing threads.
  param.sched_priority = sched_get_priority_min(SCHED_RR);
  pthread_setschedparam(t.native_handle(), SCHED_RR, &param);
}

// Spins with yield rather than sleeping, because mixBusy stays set only while a single block is
// mixed.
void waitUntilClear(const std::atomic<bool>& flag) {
  while (flag.load(std::memory_order_acquire)) std::this_thread::yield();
}

}  // namespace

MusicOutput::MusicOutput() : state_(std::make_unique<PlaybackState>()) {}

MusicOutput::~MusicOutput() {
  // Does nothing when no module plays, because stopPlayback returns at once for a null module.
  stopPlayback(state_->playingModule);
  if (sdlAudioInitialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Runs on SDL's audio thread: plays the ring as an endless loop and advances the play
// position. It reads only blocks the refill thread finished (blocksMixed, acquire) and
// publishes how far it got (playedFrames, release) before the refill thread reuses them.
void MusicOutput::deviceCallback(void* self, std::uint8_t* stream, int bytes) {
  auto* out = static_cast<MusicOutput*>(self);
  PlaybackState& st = *out->state_;
  // The value is unused. The acquire load pairs with the refill thread's release on blocksMixed,
  // so ring writes made before that release are visible to the copy below.
  st.blocksMixed.load(std::memory_order_acquire);
  std::uint64_t played = out->playedFrames_.load(std::memory_order_relaxed);
  auto frames = static_cast<std::uint32_t>(bytes) / kBytesPerFrame;
  while (frames > 0) {
    // A copy can run past the ring's end. Example: with played 88350 and 1024 frames asked, at is
    // 88350 and n is min(1024, 50) = 50 up to the 88400-frame end. The next pass starts at 0 and
    // copies the other 974 frames.
    const auto at = static_cast<std::uint32_t>(played % kRingFrames);
    const std::uint32_t n = std::min(frames, kRingFrames - at);
    std::memcpy(stream, st.ring.data() + static_cast<std::size_t>(at) * kOutputChannels, n * kBytesPerFrame);
    stream += n * kBytesPerFrame;
    frames -= n;
    played += n;
  }
  // The release store lets refillLoop's acquire load see the new position only after these frames
  // were copied out.
  out->playedFrames_.store(played, std::memory_order_release);
}

bool MusicOutput::openDevice() {
  if (!sdlAudioInitialised_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    sdlAudioInitialised_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(kOutputRate);
  // The ring's own layout, so the callback copies bytes unchanged. With no obtained spec and no
  // allowed changes, SDL converts if the hardware differs.
  want.format = AUDIO_S16SYS;
  want.channels = static_cast<Uint8>(kOutputChannels);
  want.samples = kDeviceBufferFrames;
  want.callback = &MusicOutput::deviceCallback;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  return device_ != 0;
}

void MusicOutput::closeDevice() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
}

bool MusicOutput::startPlayback(XmModule* module, std::int32_t volume) {
  if (module == nullptr) return false;
  stopPlayback(state_->playingModule);
  PlaybackState& st = *state_;
  preparePlayback(st, *module, volume);
  // Reset before the device opens, so the first callback starts at ring frame 0.
  playedFrames_.store(0, std::memory_order_relaxed);
  // On failure the state stays prepared, but no thread or device runs.
  if (!openDevice()) return false;
  // The whole ring holds the first two seconds before anything is heard.
  for (std::uint32_t i = 0; i < kRingBlocks; ++i) mixBlock(st);
  // SDL opens devices paused, so the callback first reads the ring here, after it is full.
  SDL_PauseAudioDevice(device_, 0);
  // Cleared before the thread starts; a stop request still set would make refillLoop exit at once.
  st.stopRequested.store(false);
  st.threadExited.store(false);
  thread_ = std::thread(&MusicOutput::refillLoop, this);
  raisePriority(thread_);
  return true;
}

void MusicOutput::refillLoop() {
  PlaybackState& st = *state_;
  while (!st.stopRequested.load(std::memory_order_acquire)) {
    if (st.outputPaused.load(std::memory_order_acquire)) {
      std::this_thread::sleep_for(kPausedPoll);
      continue;
    }
    const std::uint64_t frames = playedFrames_.load(std::memory_order_acquire);
    // This is the block holding the play position. Example: playedFrames 3000 gives 3000 / 884 =
    // 3. Blocks from fillBlock up to block 2 are re-mixed, and block 3, which is being played, is
    // left alone.
    const auto playBlock = static_cast<std::uint32_t>(frames % kRingFrames) / kBlockFrames;
    while (st.fillBlock != playBlock && !st.stopRequested.load(std::memory_order_acquire)) {
      // mixBusy brackets each block so stopPlayback can wait out a mix in progress; stopRequested
      // is checked per block.
      st.mixBusy.store(true, std::memory_order_release);
      mixBlock(st);
      st.mixBusy.store(false, std::memory_order_release);
    }
    std::this_thread::sleep_for(kRefillPoll);
  }
  st.threadExited.store(true, std::memory_order_release);
}

bool MusicOutput::stopPlayback(XmModule* module) {
  if (module == nullptr) return false;
  PlaybackState& st = *state_;
  st.stopRequested.store(true, std::memory_order_release);
  waitUntilClear(st.mixBusy);
  if (thread_.joinable()) {
    while (!st.threadExited.load(std::memory_order_acquire)) std::this_thread::sleep_for(kExitPoll);
    thread_.join();
  }
  // The device is closed before the ring is freed, since the callback reads the ring until
  // SDL_CloseAudioDevice returns.
  closeDevice();
  st.ring.clear();
  st.ring.shrink_to_fit();
  st.playingModule = nullptr;
  st.fillBlock = 0;
  return true;
}

void MusicOutput::pausePlayback() {
  if (device_ != 0) SDL_PauseAudioDevice(device_, 1);
  state_->outputPaused.store(true, std::memory_order_release);
}

void MusicOutput::resumePlayback() {
  if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
  state_->outputPaused.store(false, std::memory_order_release);
}

void MusicOutput::setGlobalVolume(XmModule* module, std::int32_t volume) {
  if (module != nullptr) module->globalVolume.store(volume, std::memory_order_relaxed);
}

bool freeModule(MusicOutput& output, std::unique_ptr<XmModule>& module) {
  if (!module) return false;
  // The module's memory is released only after stopPlayback has joined the refill thread that
  // mixes from it.
  output.stopPlayback(module.get());
  module.reset();
  return true;
}

}  // namespace pilezo2::audio
