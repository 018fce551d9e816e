#pragma once
// Where a copy of the game reads its data and keeps the player's files. Two layouts:
//  - folder mode: the working folder holds images/, blocs/, musiques/ and sons/; every
//    file is read and written there, by paths relative to it (a copy run from the source
//    tree, and every test);
//  - installed mode: the shipped data lies in <prefix>/share/pilezo2/, found from the
//    program's own path (<prefix>/bin/pilezo2), the settings and favourites in
//    $XDG_CONFIG_HOME/pilezo2/ and the score file and the player's own backgrounds, block
//    skins and music in $XDG_DATA_HOME/pilezo2/.
// Plain values: each copy of the game holds its own.
#include <optional>
#include <string>
#include <vector>

namespace pilezo2 {

enum class RunMode { Folder, Installed };

// What start-up knows about the place it runs in; the environment's values are absent
// when unset.
struct StartPlace {
  std::string workingFolder = ".";
  std::string executablePath;  // absolute, links resolved; empty when unknown
  std::optional<std::string> xdgConfigHome;
  std::optional<std::string> xdgDataHome;
  std::optional<std::string> home;
};

struct FileLocations {
  RunMode mode = RunMode::Folder;
  // Each folder is empty for the working folder, else ends without a slash.
  std::string configFolder;      // Pilezo2.ini, Pilezo2.srv
  std::string playerDataFolder;  // Pilezo2.sco; the player's images/, blocs/, musiques/
  std::string sharedDataFolder;  // the shipped images/, blocs/, musiques/, sons/

  std::string configFile(const std::string& name) const;
  std::string playerDataFile(const std::string& name) const;
  // The folders that hold data of a kind ("images", "blocs", "musiques", "sons"), in the
  // order a name is looked up: the player's own first.
  std::vector<std::string> dataFolders(const std::string& kind) const;
  // The file to open for "kind/name": the first of `dataFolders(kind)` that has it, else
  // the shipped one (which then fails to open, as a missing file always did).
  std::string findDataFile(const std::string& relativePath) const;
};

// The data folders a working folder must hold for folder mode.
inline constexpr const char* kDataKinds[] = {"images", "blocs", "musiques", "sons"};
// The kinds a player may add files of their own to.
inline constexpr const char* kPlayerDataKinds[] = {"images", "blocs", "musiques"};

bool holdsGameData(const std::string& folder);
FileLocations resolveFileLocations(const StartPlace& place);
// The running program's place: the current folder, /proc/self/exe and the environment.
StartPlace currentStartPlace();

// Creates the missing folders above `filePath`, each readable by its owner only, as the
// XDG folders should be. True when the parent folder exists afterwards.
bool makeParentFolders(const std::string& filePath);

}  // namespace pilezo2
