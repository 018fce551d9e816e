#pragma once
// Our own key repeat: the platform's repeated events are dropped and the last key held
// is pressed again here, after 250 ms and then about 30 times a second (the shortest
// delay and fastest rate Windows offers), whatever the desktop's own settings are.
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

  void pressed(KeyCode code, int qtKey);
  void released(KeyCode code, int qtKey);
  void stop();
  bool repeating() const { return timer_.isActive(); }

 private:
  void tick();

  Repeat repeat_;
  QTimer timer_;
  KeyCode code_ = kNoKeyCode;
  int qtKey_ = 0;
};

}  // namespace pilezo2
