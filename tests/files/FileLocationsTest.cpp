/*
 * Drives resolveFileLocations with a made-up StartPlace around a temporary working folder, and
 * checks the RunMode it picks and the three folders it returns. It then checks how a FileLocations
 * answers lookups in each mode, and how replaceFile and makeParentFolders create missing parent
 * folders. Each test gets its own TempFolder under /tmp, which is deleted with its contents when
 * the test ends, so no case sees another's files. touch lays out files and permissions reads modes
 * back for the checks.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/files/FileLocations.h"
#include "base/files/ReplaceFile.h"

namespace pilezo2 {
namespace {

namespace fs = std::filesystem;

// Holds a fresh, uniquely named folder for one test and deletes the whole tree on destruction.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp overwrites the XXXXXX in place, so the pattern must be a writable array and not a
    // string literal.
    char pattern[] = "/tmp/pilezo2-files-XXXXXX";
    path_ = ::mkdtemp(pattern);
  }
  ~TempFolder() {
    // The error_code overload reports a failed removal instead of throwing, so the destructor
    // cannot throw.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }
  // Returns a string, not a path, so expected values compare directly with FileLocations' string
  // results.
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

// The parent folders are created first because ofstream does not create them.
void touch(const fs::path& file) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "x";
}

mode_t permissions(const std::string& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  // Keeps the permission, setuid, setgid and sticky bits and drops the file-type bits, so the
  // result compares with values such as 0700.
  return info.st_mode & 07777;
}

// --- Which mode, and where each file goes --------------------------------------------

struct ResolveCase {
  const char* name;
  const char* dataFoldersPresent;  // of images, blocs, musiques, sons, by initial: "ibms"
  const char* executable;
  // kUnset means the variable is absent, which is a different case from an empty string.
  std::optional<std::string> xdgConfigHome, xdgDataHome, home;
  RunMode mode;
  const char* configFolder;
  const char* playerDataFolder;
  const char* sharedDataFolder;
};

// gtest prints this when a case fails, so the case name appears instead of the struct's bytes.
std::ostream& operator<<(std::ostream& out, const ResolveCase& c) { return out << c.name; }

class ResolveTest : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveTest, PlacesEachFile) {
  const ResolveCase& c = GetParam();
  TempFolder working;
  const std::string present = c.dataFoldersPresent;
  // A kind gets a folder only when its initial appears in dataFoldersPresent, so "ib" creates
  // images and blocs but not musiques or sons.
  for (const char* kind : kDataKinds) {
    if (present.find(kind[0]) != std::string::npos) fs::create_directory(working / kind);
  }
  StartPlace place;
  place.workingFolder = working.path().string();
  place.executablePath = c.executable;
  place.xdgConfigHome = c.xdgConfigHome;
  place.xdgDataHome = c.xdgDataHome;
  place.home = c.home;
  const FileLocations files = resolveFileLocations(place);
  EXPECT_EQ(files.mode, c.mode);
  EXPECT_EQ(files.configFolder, c.configFolder);
  EXPECT_EQ(files.playerDataFolder, c.playerDataFolder);
  EXPECT_EQ(files.sharedDataFolder, c.sharedDataFolder);
}

const std::optional<std::string> kUnset;

// The last argument names each generated test after its name field, so a single case can be picked
// with a filter.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveTest,
    ::testing::Values(
        // The source tree and every test: everything stays relative to the working folder.
        ResolveCase{"DataFoldersHere", "ibms", "/usr/bin/pilezo2", "/x/c", "/x/d", "/home/ana", RunMode::Folder, "",
                    "", ""},
        ResolveCase{"XdgUnset", "", "/usr/bin/pilezo2", kUnset, kUnset, "/home/ana", RunMode::Installed,
                    "/home/ana/.config/pilezo2", "/home/ana/.local/share/pilezo2", "/usr/share/pilezo2"},
        ResolveCase{"XdgSet", "", "/usr/bin/pilezo2", "/x/conf", "/x/data/", "/home/ana", RunMode::Installed,
                    "/x/conf/pilezo2", "/x/data/pilezo2", "/usr/share/pilezo2"},
        ResolveCase{"XdgEmpty", "", "/usr/bin/pilezo2", "", "", "/home/ana/", RunMode::Installed,
                    "/home/ana/.config/pilezo2", "/home/ana/.local/share/pilezo2", "/usr/share/pilezo2"},
        // The XDG rule: a relative value is ignored.
        ResolveCase{"XdgRelative", "", "/usr/bin/pilezo2", "conf", "./data", "/home/ana", RunMode::Installed,
                    "/home/ana/.config/pilezo2", "/home/ana/.local/share/pilezo2", "/usr/share/pilezo2"},
        // A prefix moved elsewhere reads its own share folder.
        ResolveCase{"RelocatedPrefix", "", "/tmp/stage/usr/local/bin/pilezo2", kUnset, kUnset, "/home/ana",
                    RunMode::Installed, "/home/ana/.config/pilezo2", "/home/ana/.local/share/pilezo2",
                    "/tmp/stage/usr/local/share/pilezo2"},
        // A folder that happens to hold some of the names is not the game's.
        ResolveCase{"SomeDataFoldersOnly", "ib", "/usr/bin/pilezo2", kUnset, kUnset, "/home/ana",
                    RunMode::Installed, "/home/ana/.config/pilezo2", "/home/ana/.local/share/pilezo2",
                    "/usr/share/pilezo2"},
        // No home anywhere: the player's files stay in the working folder.
        ResolveCase{"NoHome", "", "/usr/bin/pilezo2", kUnset, kUnset, kUnset, RunMode::Installed, "", "",
                    "/usr/share/pilezo2"},
        ResolveCase{"RelativeHomeButXdgSet", "", "/usr/bin/pilezo2", "/x/c", kUnset, "home", RunMode::Installed,
                    "/x/c/pilezo2", "", "/usr/share/pilezo2"}),
    [](const ::testing::TestParamInfo<ResolveCase>& info) { return std::string(info.param.name); });

// A default FileLocations behaves as folder mode: every name comes back unchanged, even for a file
// that does not exist.
TEST(FileLocations, FolderModeKeepsEveryPathRelative) {
  const FileLocations files;
  EXPECT_EQ(files.configFile("Pilezo2.ini"), "Pilezo2.ini");
  EXPECT_EQ(files.playerDataFile("Pilezo2.sco"), "Pilezo2.sco");
  EXPECT_EQ(files.dataFolders("images"), std::vector<std::string>{"images"});
  EXPECT_EQ(files.findDataFile("sons/Pose.wav"), "sons/Pose.wav");
  EXPECT_EQ(files.findDataFile("musiques/Missing.xm"), "musiques/Missing.xm");
}

// --- Looking data up: the player's own file wins ---------------------------------------

class DataLookupTest : public ::testing::Test {
 protected:
  // Installed mode with all three folders under the temporary root. Nothing is created here, so
  // each test lays out only the files it needs.
  DataLookupTest() {
    files.mode = RunMode::Installed;
    files.configFolder = root / "config";
    files.playerDataFolder = root / "player";
    files.sharedDataFolder = root / "shared";
  }
  TempFolder root;
  FileLocations files;
};

TEST_F(DataLookupTest, PlayersFolderComesFirst) {
  // The player's folder comes before the shared one, so a player's file is found first.
  EXPECT_EQ(files.dataFolders("images"), (std::vector<std::string>{root / "player/images", root / "shared/images"}));
  EXPECT_EQ(files.dataFolders("musiques"),
            (std::vector<std::string>{root / "player/musiques", root / "shared/musiques"}));
  // The effects are the game's own.
  EXPECT_EQ(files.dataFolders("sons"), std::vector<std::string>{root / "shared/sons"});
}

// Traced: Nuit.gif exists in both folders and the player's copy wins. Espace.gif exists only in
// the shared folder. Pose.wav sits in player/sons too, but sons is looked up only in the shared
// folder.
TEST_F(DataLookupTest, PlayersFileReplacesTheShippedOneOfTheSameName) {
  touch(root.path() / "shared/images/Espace.gif");
  touch(root.path() / "shared/images/Nuit.gif");
  touch(root.path() / "player/images/Nuit.gif");
  touch(root.path() / "player/sons/Pose.wav");
  touch(root.path() / "shared/sons/Pose.wav");
  EXPECT_EQ(files.findDataFile("images/Nuit.gif"), root / "player/images/Nuit.gif");
  EXPECT_EQ(files.findDataFile("images/Espace.gif"), root / "shared/images/Espace.gif");
  EXPECT_EQ(files.findDataFile("sons/Pose.wav"), root / "shared/sons/Pose.wav");
  // Missing everywhere: the shipped path, which then fails to open.
  EXPECT_EQ(files.findDataFile("images/Aucune.gif"), root / "shared/images/Aucune.gif");
}

// Here a folder in the player's tree has the file's name. Lookup skips it and falls through to the
// shared file.
TEST_F(DataLookupTest, APlayersFolderThatIsNotAFileDoesNotWin) {
  fs::create_directories(root.path() / "player/images/Nuit.gif");
  touch(root.path() / "shared/images/Nuit.gif");
  EXPECT_EQ(files.findDataFile("images/Nuit.gif"), root / "shared/images/Nuit.gif");
}

// --- The player's folders appear at the first write ------------------------------------

TEST(PlayerFolders, FirstWriteCreatesThemPrivate) {
  TempFolder root;
  const std::string file = root / "config/pilezo2/Pilezo2.ini";
  const std::string bytes = "[Game]\n";
  // The write must create both config and config/pilezo2 before the file can land.
  ASSERT_TRUE(replaceFile(file, bytes.data(), bytes.size()));
  EXPECT_EQ(readFilePrefix(file, 100), bytes);
  // Folders created for the write get mode 0700, closed to other users.
  EXPECT_EQ(permissions(root / "config"), 0700u);
  EXPECT_EQ(permissions(root / "config/pilezo2"), 0700u);
  // An existing folder keeps its mode.
  ::chmod(root.path().c_str(), 0755);
  // The root already exists at 0755, so making the parents of root/x leaves its mode unchanged.
  EXPECT_TRUE(makeParentFolders(root / "x"));
  EXPECT_EQ(permissions(root.path().string()), 0755u);
}

TEST(PlayerFolders, AFileInTheWayFailsTheWrite) {
  TempFolder root;
  // A plain file named config blocks creating the config folder, so the whole write reports
  // failure.
  touch(root.path() / "config");
  const std::string bytes = "x";
  EXPECT_FALSE(replaceFile(root / "config/pilezo2/Pilezo2.ini", bytes.data(), bytes.size()));
}

}  // namespace
}  // namespace pilezo2
