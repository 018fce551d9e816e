#pragma once
// Our own key repeat: the platform's repeated events are dropped and the last key held
// is pressed again here, by default after 250 ms and then about 30 times a second (the
// shortest delay and fastest rate Windows offers), whatever the desktop's own settings
// are. The player may choose other timings; a delay or period of 0 means no repeat.
#include <QObject>
#include <QTimer>
#include <functional>

#include "shell/app/KeyCodes.h"

namespace pilezo2 {

inline constexpr int kRepeatDelayMs = 250;
inline constexpr int kRepeatPeriodMs = 33;

class KeyRepeat : public QObject {
 public:
  using Repeat = std::function<void(KeyCode code, int qtKey)>;
  explicit KeyRepeat(Repeat repeat);

  // Takes effect from the next press.
  void setTiming(int delayMs, int periodMs);
  void pressed(KeyCode code, int qtKey);
  void released(KeyCode code, int qtKey);
  void stop();
  bool repeating() const { return timer_.isActive(); }

 private:
  void tick();

  Repeat repeat_;
  QTimer timer_;
  int delayMs_ = kRepeatDelayMs;
  int periodMs_ = kRepeatPeriodMs;
  KeyCode code_ = kNoKeyCode;
  int qtKey_ = 0;
};

}  // namespace pilezo2
