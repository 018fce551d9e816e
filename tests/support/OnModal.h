#pragma once
// Drives a modal dialog from a test: modal dialogs run their own event loop, so the test's
// act happens from inside it, on a timer that looks for the active modal widget.
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

#include "shell/app/FrontModal.h"

namespace pilezo2::testing {

using pilezo2::frontModal;

// Hands the front modal widget of type T to `act` once; rearm() waits for the next one.
template <class T>
class OnModal {
 public:
  explicit OnModal(std::function<void(T&)> act) : act_(std::move(act)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* dialog = dynamic_cast<T*>(frontModal())) {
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
