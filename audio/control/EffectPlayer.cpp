#include "audio/control/EffectPlayer.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace pilezo2::audio {
namespace {

// The same format as the music output, so the system mixes two like streams.
constexpr int kEffectRate = 44100;
constexpr Uint8 kEffectChannels = 2;
constexpr Uint16 kEffectBufferFrames = 1024;  // 23 ms: an effect starts promptly

}  // namespace

EffectPlayer::~EffectPlayer() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool EffectPlayer::deviceOpen() const {
  std::lock_guard<std::mutex> guard(lock_);
  return device_ != 0;
}

bool EffectPlayer::openDevice() {
  if (device_ != 0) return true;
  if (!subsystemStarted_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    subsystemStarted_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = kEffectRate;
  want.format = AUDIO_S16SYS;
  want.channels = kEffectChannels;
  want.samples = kEffectBufferFrames;
  want.callback = nullptr;  // fed with SDL_QueueAudio
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) return false;
  deviceFormat_ = have.format;
  deviceChannels_ = have.channels;
  deviceRate_ = have.freq;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

bool EffectPlayer::readWav(const char* path, Wav& wav) {
  SDL_RWops* file = SDL_RWFromFile(path, "rb");
  if (file == nullptr) return false;
  SDL_AudioSpec spec{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV_RW(file, 1, &spec, &data, &length) == nullptr) return false;
  wav.format = spec.format;
  wav.channels = spec.channels;
  wav.rate = spec.freq;
  wav.bytes.assign(data, data + length);
  SDL_FreeWAV(data);
  return true;
}

bool EffectPlayer::convertToDevice(const Wav& wav, std::vector<std::uint8_t>& pcm) const {
  SDL_AudioCVT cvt{};
  if (SDL_BuildAudioCVT(&cvt, static_cast<SDL_AudioFormat>(wav.format), static_cast<Uint8>(wav.channels),
                        wav.rate, static_cast<SDL_AudioFormat>(deviceFormat_),
                        static_cast<Uint8>(deviceChannels_), deviceRate_) < 0)
    return false;
  if (!cvt.needed) {
    pcm = wav.bytes;
    return true;
  }
  pcm.assign(wav.bytes.size() * static_cast<std::size_t>(cvt.len_mult), 0);
  std::memcpy(pcm.data(), wav.bytes.data(), wav.bytes.size());
  cvt.buf = pcm.data();
  cvt.len = static_cast<int>(wav.bytes.size());
  if (SDL_ConvertAudio(&cvt) != 0) return false;
  pcm.resize(static_cast<std::size_t>(cvt.len_cvt));
  return true;
}

void EffectPlayer::applyVolume(std::vector<std::uint8_t>& pcm, int format, int volume) {
  if (volume >= kFullVolume) return;
  // Mixing into silence at SDL's scale of 0..128 is scaling, with SDL's own clamping and
  // whatever sample format the device took.
  const std::vector<std::uint8_t> source = pcm;
  const auto audioFormat = static_cast<SDL_AudioFormat>(format);
  // Signed and float silence is all zero bytes; the device never takes a 16-bit unsigned
  // format (it is opened with no changes allowed), so 0x80 serves the 8-bit one.
  const std::uint8_t silence = SDL_AUDIO_ISSIGNED(audioFormat) ? 0 : 0x80;
  std::fill(pcm.begin(), pcm.end(), silence);
  const int mixVolume = std::max(volume, 0) * SDL_MIX_MAXVOLUME / kFullVolume;
  if (mixVolume == 0) return;
  SDL_MixAudioFormat(pcm.data(), source.data(), audioFormat, static_cast<Uint32>(pcm.size()), mixVolume);
}

bool EffectPlayer::play(const char* path, int volume) {
  if (path == nullptr) return false;
  Wav wav;
  if (!readWav(path, wav)) return false;
  std::lock_guard<std::mutex> guard(lock_);
  if (!openDevice()) return false;
  std::vector<std::uint8_t> pcm;
  if (!convertToDevice(wav, pcm)) return false;
  applyVolume(pcm, deviceFormat_, volume);
  SDL_ClearQueuedAudio(device_);
  return SDL_QueueAudio(device_, pcm.data(), static_cast<Uint32>(pcm.size())) == 0;
}

}  // namespace pilezo2::audio
