#include "audio/control/ModulePath.h"

#include <cstring>

#include "base/files/FileExtension.h"
#include "base/text/Cp1252.h"

namespace pilezo2::audio {
namespace {

constexpr const char* kMusicFolder = "musiques/";
constexpr const char* kModuleExtension = ".xm";
// The `Music` setting holds at most 63 characters: the name of a menu item.
constexpr std::size_t kMaxNameLength = 63;

}  // namespace

std::string modulePath(const char* name) {
  if (name == nullptr) return {};
  const std::size_t length = std::strlen(name);
  // The setting comes from a file the user can edit: a name with a separator could point
  // outside the music folder, and no menu item ever has one.
  if (length == 0 || length > kMaxNameLength || std::strpbrk(name, "/\\") != nullptr) return {};
  // Listed whatever the case of its extension, so opened the same way.
  return pathOnDisk(cp1252ToUtf8(std::string(kMusicFolder) + name), kModuleExtension);
}

}  // namespace pilezo2::audio
