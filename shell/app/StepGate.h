#pragma once
// Holds back input, timer and menu events while the game thread is inside a step, so a
// key, a menu command or a timer tick never runs in the middle of one. Paint events pass:
// a paint only copies the screen image under the drawing lock, and what a step draws
// (the row-clear frames, the game-over fill, "GAME OVER", log lines) must be seen while
// the step runs, not when it ends.
#include <QObject>
#include <functional>

namespace pilezo2 {

struct Game;

inline constexpr int kStepGateSleepMs = 20;

class StepGate : public QObject {
 public:
  explicit StepGate(Game& game) : game_(game) {}
  bool eventFilter(QObject* watched, QEvent* event) override;
  static bool heldBack(int eventType);
  // Called on the window thread between the sleeps of a held event: it shows what the
  // step has drawn so far, since the event loop that would paint it is stopped here.
  void setWhileHeld(std::function<void()> whileHeld) { whileHeld_ = std::move(whileHeld); }

 private:
  Game& game_;
  std::function<void()> whileHeld_;
};

}  // namespace pilezo2
