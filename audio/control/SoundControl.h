#pragma once
// The sound of one copy of the game: the engine's SoundPort over the effect player and
// the music control, driven by the copy's settings (`SFX`, `Music`, `Volume`).
#include "audio/control/EffectPlayer.h"
#include "audio/control/MusicControl.h"
#include "engine/Ports.h"
#include "base/settings/Settings.h"

namespace pilezo2::audio {

class SoundControl final : public SoundPort {
 public:
  // `settings` must outlive this object (it is the Game's own record), and so must
  // `files`, where effects and music are looked up (none: the working folder).
  explicit SoundControl(Settings& settings, const FileLocations* files = nullptr);

  // Plays the WAV file at the relative path while `SFX` is on; a new effect cuts the last.
  void playEffect(const char* path) override;
  // Flips `SFX` and returns the new value, for the check mark of the menu item.
  bool toggleEffects();
  bool effectsOn() const;

  // Loads the `Music` module if none is loaded and restarts it at `Volume`.
  void startMusic() override;
  void stopMusic() override;
  void pauseMusic() override;
  void resumeMusic() override;
  void setMusicVolume(int volume) override;

  const MusicControl& music() const { return music_; }
  const EffectPlayer& effects() const { return effects_; }

 private:
  Settings& settings_;
  const FileLocations* files_;
  EffectPlayer effects_;
  MusicControl music_;
};

}  // namespace pilezo2::audio
