#pragma once
// Plays WAV effects one at a time on an SDL audio device of its own, separate from the
// music output: a new effect clears what is still queued, so it cuts the one playing.
// The device opens at the first effect, so a copy of the game that never plays one (or
// runs with effects off) never holds a second device.
#include <cstdint>
#include <mutex>
#include <vector>

namespace pilezo2::audio {

class EffectPlayer {
 public:
  EffectPlayer() = default;
  ~EffectPlayer();
  EffectPlayer(const EffectPlayer&) = delete;
  EffectPlayer& operator=(const EffectPlayer&) = delete;

  // Reads the WAV file (a UTF-8 path), converts it to the device format and starts it at
  // `volume` (0..64; 64 plays the file as it is). A missing or unreadable file, or no
  // audio device, plays nothing: returns false.
  bool play(const char* path, int volume = kFullVolume);
  // Scales samples of an SDL audio format to volume/64; at 64 or above they stay as they are.
  static void applyVolume(std::vector<std::uint8_t>& pcm, int format, int volume);

  static constexpr int kFullVolume = 64;
  // True once the device has been opened.
  bool deviceOpen() const;

 private:
  struct Wav {
    int format = 0;
    int channels = 0;
    int rate = 0;
    std::vector<std::uint8_t> bytes;
  };
  static bool readWav(const char* path, Wav& wav);
  bool openDevice();
  bool convertToDevice(const Wav& wav, std::vector<std::uint8_t>& pcm) const;

  mutable std::mutex lock_;  // the game and window threads may both raise an effect
  std::uint32_t device_ = 0;
  bool subsystemStarted_ = false;
  int deviceFormat_ = 0;
  int deviceChannels_ = 0;
  int deviceRate_ = 0;
};

}  // namespace pilezo2::audio
