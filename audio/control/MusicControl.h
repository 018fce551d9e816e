#pragma once
// Owns the one module that may be playing for a copy of the game and decides when the
// output runs. Every operation holds one lock, so a music menu choice on the window
// thread never interleaves with the game thread's game-over stop.
#include <cstdint>
#include <memory>
#include <mutex>

#include "audio/output/MusicOutput.h"
#include "audio/xm/XmModule.h"
#include "base/files/FileLocations.h"

namespace pilezo2::audio {

class MusicControl {
 public:
  MusicControl() = default;
  ~MusicControl();
  MusicControl(const MusicControl&) = delete;
  MusicControl& operator=(const MusicControl&) = delete;

  // Where "musiques/<name>.xm" is looked up; the working folder until this is called.
  // `files` must outlive this object.
  void useFileLocations(const FileLocations& files) { files_ = &files; }
  // Loads "musiques/<name>.xm" when no module is loaded (name in Windows-1252), then
  // restarts the song from its beginning at `volume`. A file that is missing or refused
  // leaves no module loaded and plays nothing; the next start tries again.
  void start(const char* name, std::int32_t volume);
  // Stops the output and frees the module; nothing when none is loaded.
  void stop();
  void pause();
  void resume();
  // Gives the loaded module a new global volume, heard after the output latency.
  void setVolume(std::int32_t volume);

  bool moduleLoaded() const;
  // The module's current global volume, or -1 when none is loaded.
  std::int32_t globalVolume() const;
  bool outputOpen() const;

 private:
  mutable std::mutex lock_;
  MusicOutput output_;
  std::unique_ptr<XmModule> currentModule_;
  const FileLocations* files_ = nullptr;
};

}  // namespace pilezo2::audio
