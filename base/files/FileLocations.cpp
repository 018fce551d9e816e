/*
 * Decides where configuration, a player's own data and the shared game data live.
 * currentStartPlace gathers the inputs from /proc, the environment and the password database.
 * resolveFileLocations keeps the struct's defaults when the working folder holds every data kind;
 * otherwise it follows the XDG variables or the home folder, with shared data under share/pilezo2
 * in the executable's prefix. findDataFile then tries the player's folder before the shared one.
 */
#include "base/files/FileLocations.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/files/FileExtension.h"

namespace pilezo2 {
namespace {

namespace fs = std::filesystem;

constexpr const char* kProgramFolder = "pilezo2";
constexpr const char* kSharedData = "share/pilezo2";
constexpr const char* kDefaultConfig = ".config";
constexpr const char* kDefaultData = ".local/share";
// The XDG folders hold a player's files: nobody else reads them.
constexpr mode_t kPrivateFolderMode = 0700;

// An empty folder yields the bare name, so files with no resolved folder are relative to the
// working folder.
std::string join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder + "/" + name;
}

std::string withoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool absolute(const std::optional<std::string>& path) { return path && !path->empty() && path->front() == '/'; }

// The XDG rule: a variable that is unset, empty or relative is ignored for its default
// under the home folder. With no home either, the player's files stay in the working folder.
std::string baseFolder(const std::optional<std::string>& variable, const std::optional<std::string>& home,
                       const char* defaultUnderHome) {
  // E.g. XDG_CONFIG_HOME unset and HOME "/home/u/" give "/home/u/.config".
  if (absolute(variable)) return withoutTrailingSlashes(*variable);
  if (absolute(home)) return join(withoutTrailingSlashes(*home), defaultUnderHome);
  return {};
}

std::string programFolder(const std::string& base) { return base.empty() ? std::string() : join(base, kProgramFolder); }

bool isFolder(const std::string& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

bool isFile(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> passwordHome() {
  // sysconf returns -1 when it has no limit to give; 16384 bytes are used then.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr) {
    return std::nullopt;
  }
  return std::string(found->pw_dir);
}

}  // namespace

std::string FileLocations::configFile(const std::string& name) const { return join(configFolder, name); }

std::string FileLocations::playerDataFile(const std::string& name) const { return join(playerDataFolder, name); }

std::vector<std::string> FileLocations::dataFolders(const std::string& kind) const {
  std::vector<std::string> folders;
  // Only installed runs add the player's folder, and only for kinds listed in kPlayerDataKinds;
  // the shared folder always comes last.
  if (mode == RunMode::Installed && !playerDataFolder.empty()) {
    for (const char* own : kPlayerDataKinds) {
      if (kind == own) folders.push_back(join(playerDataFolder, kind));
    }
  }
  folders.push_back(join(sharedDataFolder, kind));
  return folders;
}

std::string FileLocations::findDataFile(const std::string& relativePath) const {
  const std::size_t slash = relativePath.find('/');
  // A path with no folder part is joined to the shared folder directly, without the case-blind
  // lookup.
  if (slash == std::string::npos) return join(sharedDataFolder, relativePath);
  const std::string kind = relativePath.substr(0, slash);
  const std::string rest = relativePath.substr(slash + 1);
  const std::vector<std::string> folders = dataFolders(kind);
  // Folders are listed whatever the case of an extension, so a listed name is opened the
  // same way.
  const std::size_t dot = rest.rfind('.');
  const auto onDisk = [&](const std::string& folder) {
    if (dot == std::string::npos) return join(folder, rest);
    return pathOnDisk(join(folder, rest.substr(0, dot)), rest.substr(dot));
  };
  // Each folder but the last must hold the file to be chosen; the last is returned whether or not
  // the file exists there.
  for (std::size_t i = 0; i + 1 < folders.size(); ++i) {
    const std::string candidate = onDisk(folders[i]);
    if (isFile(candidate)) return candidate;
  }
  return onDisk(folders.back());
}

bool holdsGameData(const std::string& folder) {
  for (const char* kind : kDataKinds) {
    if (!isFolder(join(folder, kind))) return false;
  }
  return true;
}

FileLocations resolveFileLocations(const StartPlace& place) {
  FileLocations files;
  if (holdsGameData(place.workingFolder)) return files;
  files.mode = RunMode::Installed;
  files.configFolder = programFolder(baseFolder(place.xdgConfigHome, place.home, kDefaultConfig));
  files.playerDataFolder = programFolder(baseFolder(place.xdgDataHome, place.home, kDefaultData));
  if (!place.executablePath.empty()) {
    // E.g. "/usr/bin/pilezo2" gives the prefix "/usr" and shared data in "/usr/share/pilezo2".
    const fs::path prefix = fs::path(place.executablePath).parent_path().parent_path();
    files.sharedDataFolder = (prefix / kSharedData).string();
  }
  return files;
}

StartPlace currentStartPlace() {
  StartPlace place;
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (!error) place.executablePath = executable.string();
  place.xdgConfigHome = environment("XDG_CONFIG_HOME");
  place.xdgDataHome = environment("XDG_DATA_HOME");
  place.home = environment("HOME");
  // A HOME that is unset, empty or relative falls back to the password database entry.
  if (!absolute(place.home)) place.home = passwordHome();
  return place;
}

bool makeParentFolders(const std::string& filePath) {
  const fs::path parent = fs::path(filePath).parent_path();
  if (parent.empty()) return true;
  fs::path built;
  // Creates each ancestor in turn with mode 0700; ones already there keep their own mode.
  for (const fs::path& part : parent) {
    built /= part;
    if (::mkdir(built.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST) return false;
  }
  // EEXIST is also reported for a non-folder of that name, so the parent is checked to be a folder
  // at the end.
  return isFolder(parent.string());
}

}  // namespace pilezo2
