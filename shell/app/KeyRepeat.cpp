#include "shell/app/KeyRepeat.h"

namespace pilezo2 {

KeyRepeat::KeyRepeat(Repeat repeat) : repeat_(std::move(repeat)) {
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
}

void KeyRepeat::pressed(KeyCode code, int qtKey) {
  code_ = code;
  qtKey_ = qtKey;
  timer_.start(kRepeatDelayMs);
}

void KeyRepeat::released(KeyCode code, int qtKey) {
  if (code == code_ && qtKey == qtKey_) stop();
}

void KeyRepeat::stop() {
  timer_.stop();
  code_ = kNoKeyCode;
  qtKey_ = 0;
}

void KeyRepeat::tick() {
  if (timer_.interval() != kRepeatPeriodMs) timer_.start(kRepeatPeriodMs);
  repeat_(code_, qtKey_);
}

}  // namespace pilezo2
