#pragma once
// Holds back input, paint, timer and menu events while the game thread is inside a step,
// so a key, a menu command or a repaint never runs in the middle of one.
#include <QObject>

namespace pilezo2 {

struct Game;

inline constexpr int kStepGateSleepMs = 20;

class StepGate : public QObject {
 public:
  explicit StepGate(Game& game) : game_(game) {}
  bool eventFilter(QObject* watched, QEvent* event) override;
  static bool heldBack(int eventType);

 private:
  Game& game_;
};

}  // namespace pilezo2
