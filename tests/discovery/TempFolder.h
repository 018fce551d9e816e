#pragma once
// A fresh folder under the system's temporary folder, removed with its files at the end.
#include <filesystem>
#include <string>

#include <unistd.h>

namespace pilezo2::testing {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pilezo2-disc-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  std::string file(const char* name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace pilezo2::testing
