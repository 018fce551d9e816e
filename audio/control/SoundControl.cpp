#include "audio/control/SoundControl.h"

#include <atomic>
#include <string>

#include "base/text/Cp1252.h"

namespace pilezo2::audio {
namespace {

// `SFX` is flipped on the window thread (F6) and read on the game thread at every lock;
// both go through atomic_ref so the byte in the settings record stays the one saved.
std::atomic_ref<std::uint8_t> effectsSwitch(Settings& settings) {
  return std::atomic_ref<std::uint8_t>(settings.sfx);
}

}  // namespace

SoundControl::SoundControl(Settings& settings, const FileLocations* files) : settings_(settings), files_(files) {
  if (files_ != nullptr) music_.useFileLocations(*files_);
}

void SoundControl::playEffect(const char* path) {
  if (path == nullptr || !effectsOn()) return;
  // The preferences dialog may change the volume while the game thread raises an effect.
  const int volume = std::atomic_ref<std::uint16_t>(settings_.sfxVolume).load(std::memory_order_relaxed);
  const std::string file = cp1252ToUtf8(path);
  effects_.play(files_ != nullptr ? files_->findDataFile(file).c_str() : file.c_str(), volume);
}

bool SoundControl::toggleEffects() {
  auto sfx = effectsSwitch(settings_);
  std::uint8_t current = sfx.load();
  while (!sfx.compare_exchange_weak(current, current != 0 ? 0 : 1)) {
  }
  return current == 0;
}

bool SoundControl::effectsOn() const { return effectsSwitch(settings_).load() != 0; }

void SoundControl::startMusic() { music_.start(settings_.music, settings_.volume); }

void SoundControl::stopMusic() { music_.stop(); }

void SoundControl::pauseMusic() { music_.pause(); }

void SoundControl::resumeMusic() { music_.resume(); }

void SoundControl::setMusicVolume(int volume) { music_.setVolume(volume); }

}  // namespace pilezo2::audio
