/*
 * Keeps at most one loaded module behind one mutex and forwards playback calls to the output only
 * while a module exists; stop frees it, so the next start reads the file again.
 */
#include "audio/control/MusicControl.h"

#include "audio/control/ModulePath.h"
#include "audio/xm/ModuleLoader.h"

namespace pilezo2::audio {

// The destructor body runs before members are destroyed, so output_ still exists when stop hands
// it the module.
MusicControl::~MusicControl() { stop(); }

void MusicControl::start(const char* name, std::int32_t volume) {
  std::lock_guard<std::mutex> guard(lock_);
  // A loaded module is reused: the name is read only on the first start after a stop.
  if (!currentModule_) {
    std::string path = modulePath(name);
    // Empty means modulePath refused the name (null, separator, too long); nothing loads.
    if (path.empty()) return;
    if (files_ != nullptr) path = files_->findDataFile(path);
    currentModule_ = loadModule(path.c_str());
    if (!currentModule_) return;
  }
  // No device is not an error here: the module stays loaded and the game goes on silent.
  output_.startPlayback(currentModule_.get(), volume);
}

void MusicControl::stop() {
  std::lock_guard<std::mutex> guard(lock_);
  if (currentModule_) freeModule(output_, currentModule_);
  // Emptied after freeModule so moduleLoaded turns false and the next start reloads.
  currentModule_.reset();
}

void MusicControl::pause() {
  std::lock_guard<std::mutex> guard(lock_);
  if (currentModule_) output_.pausePlayback();
}

void MusicControl::resume() {
  std::lock_guard<std::mutex> guard(lock_);
  if (currentModule_) output_.resumePlayback();
}

void MusicControl::setVolume(std::int32_t volume) {
  std::lock_guard<std::mutex> guard(lock_);
  if (currentModule_) output_.setGlobalVolume(currentModule_.get(), volume);
}

bool MusicControl::moduleLoaded() const {
  std::lock_guard<std::mutex> guard(lock_);
  return currentModule_ != nullptr;
}

std::int32_t MusicControl::globalVolume() const {
  std::lock_guard<std::mutex> guard(lock_);
  return currentModule_ ? currentModule_->globalVolume.load(std::memory_order_relaxed) : -1;
}

bool MusicControl::outputOpen() const {
  std::lock_guard<std::mutex> guard(lock_);
  return output_.deviceOpen();
}

}  // namespace pilezo2::audio
