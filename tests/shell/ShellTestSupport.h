#pragma once
// What the window tests share: one QApplication, a temporary working folder that sees the
// game's data folders, and a watcher that acts on the next modal dialog of a given type.
#include <gtest/gtest.h>

#include "tests/support/OnModal.h"

#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <unistd.h>

namespace pilezo2::testing {

inline QApplication& testApplication() {
  static int argc = 1;
  static char name[] = "shell_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// A fresh working folder for the files the game writes; images/ blocs/ musiques/ sons/
// are links to the source tree's.
class TempWorkDir {
 public:
  TempWorkDir() {
    char pattern[] = "/tmp/pilezo2-shell-XXXXXX";
    path_ = mkdtemp(pattern);
    previous_ = std::filesystem::current_path();
    const char* data = std::getenv("PILEZO2_DATA");
    for (const char* folder : {"images", "blocs", "musiques", "sons"}) {
      if (data == nullptr) break;
      std::error_code ignored;
      std::filesystem::create_directory_symlink(std::filesystem::path(data) / folder,
                                                path_ / folder, ignored);
    }
    std::filesystem::current_path(path_);
  }
  ~TempWorkDir() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

}  // namespace pilezo2::testing
