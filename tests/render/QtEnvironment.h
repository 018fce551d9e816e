#pragma once
// The Qt application the fonts need, made once for a test program.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

namespace pilezo2::testing {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "render_qt_tests";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QGuiApplication>(argc, argv);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QGuiApplication> app_;
};

}  // namespace pilezo2::testing
