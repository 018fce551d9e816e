#pragma once
// What the window tests share: one QApplication, a temporary working folder that sees the
// game's data folders, and a watcher that acts on the next modal dialog of a given type.
#include <gtest/gtest.h>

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

// Polls for the active modal widget of type T and hands it to `act` once. Modal dialogs
// run their own event loop, so the act happens from inside it, on a timer.
template <class T>
class OnModal {
 public:
  explicit OnModal(std::function<void(T&)> act) : act_(std::move(act)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget())) {
        timer_.stop();
        ++seen_;
        act_(*dialog);
      }
    });
    timer_.start();
  }
  int seen() const { return seen_; }
  void rearm() { timer_.start(); }

 private:
  std::function<void(T&)> act_;
  QTimer timer_;
  int seen_ = 0;
};

}  // namespace pilezo2::testing
