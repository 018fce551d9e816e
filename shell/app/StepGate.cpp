/*
 * An event filter on the window thread: for input and timer events it blocks inside the filter
 * until the game thread's step ends or quitting is set, then lets the event through.
 */
#include "shell/app/StepGate.h"

#include <QEvent>
#include <chrono>
#include <thread>

#include "engine/Game.h"

namespace pilezo2 {

bool StepGate::heldBack(int eventType) {
  switch (eventType) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Timer:
      return true;
    default:
      return false;
  }
}

bool StepGate::eventFilter(QObject* /*watched*/, QEvent* event) {
  if (!heldBack(event->type())) return false;
  // Polls every kStepGateSleepMs instead of waiting on a signal; once the loop ends the event is
  // delivered as usual, since the filter returns false.
  while (game_.stepState.load() == StepState::Stepping && !game_.quitting.load()) {
    if (whileHeld_) whileHeld_();
    std::this_thread::sleep_for(std::chrono::milliseconds(kStepGateSleepMs));
  }
  return false;
}

}  // namespace pilezo2
