/*
 * Repeats the last key pressed through the callback: a first tick after the delay, then ticks at
 * the period, until that key is released or stop is called.
 */
#include "shell/app/KeyRepeat.h"

namespace pilezo2 {

KeyRepeat::KeyRepeat(Repeat repeat) : repeat_(std::move(repeat)) {
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
}

void KeyRepeat::setTiming(int delayMs, int periodMs) {
  delayMs_ = delayMs;
  periodMs_ = periodMs;
}

void KeyRepeat::pressed(KeyCode code, int qtKey) {
  code_ = code;
  qtKey_ = qtKey;
  if (delayMs_ <= 0 || periodMs_ <= 0) {
    timer_.stop();
    return;
  }
  timer_.start(delayMs_);
}

void KeyRepeat::released(KeyCode code, int qtKey) {
  // Releasing an older key leaves the newer one repeating.
  if (code == code_ && qtKey == qtKey_) stop();
}

void KeyRepeat::stop() {
  timer_.stop();
  code_ = kNoKeyCode;
  qtKey_ = 0;
}

void KeyRepeat::tick() {
  // Restarting once swaps the delay for the period: 250 ms, then every 33 ms.
  if (timer_.interval() != periodMs_) timer_.start(periodMs_);
  repeat_(code_, qtKey_);
}

}  // namespace pilezo2
