// While the game thread is inside a step, input and timers wait for it, but what the step
// draws reaches the window at once: the view paints even while the window thread is
// held in the gate by a waiting event.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>
#include <atomic>
#include <chrono>
#include <thread>

#include "ShellTestSupport.h"
#include "engine/Engine.h"
#include "render/Colour.h"
#include "render/Renderer.h"
#include "render/qt/QtCanvas.h"
#include "shell/app/GameViewWidget.h"
#include "shell/app/RendererScreen.h"
#include "shell/app/StepGate.h"

namespace pilezo2 {
namespace {

constexpr auto kPatience = std::chrono::seconds(5);

// Counts the view's paints that come after the step has drawn.
class PaintWatch : public QObject {
 public:
  std::atomic<bool> drawn{false};
  std::atomic<int> paintsAfterDrawing{0};
  std::atomic<int> keysDuringStep{0};
  Game* game = nullptr;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && drawn) ++paintsAfterDrawing;
    if (event->type() == QEvent::KeyPress && game->stepState == StepState::Stepping) ++keysDuringStep;
    return false;
  }
};

class StepGateTest : public ::testing::Test {
 protected:
  StepGateTest() {
    screen.showOn(&view);
    gate.setWhileHeld([this] { screen.showPendingDrawing(); });
    qApp->installEventFilter(&gate);
    watch.game = &game;
    view.installEventFilter(&watch);
    view.show();
    QTest::qWait(50);
  }
  ~StepGateTest() override { qApp->removeEventFilter(&gate); }

  // A step that draws, then waits until the window has painted or patience runs out.
  void runDrawingStep() {
    game.stepState = StepState::Stepping;
    screen.renderer().drawText(FontId::Title, 170, 170, "GAME", kColourWhite, false);
    screen.renderer().flushDrawing();
    watch.drawn = true;
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (watch.paintsAfterDrawing == 0 && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    paintedDuringStep = watch.paintsAfterDrawing > 0;
    game.stepState = StepState::Running;
  }

  QApplication& application = testing::testApplication();
  Game game;
  RendererScreen screen{game};
  GameViewWidget view{screen, nullptr};
  StepGate gate{game};
  PaintWatch watch;
  bool paintedDuringStep = false;
};

TEST_F(StepGateTest, PaintsPassWhileAHeldKeyWaits) {
  std::thread step;
  // The key arrives first and holds the window thread in the gate for the whole step.
  QTimer::singleShot(0, &view, [&] {
    step = std::thread([&] { runDrawingStep(); });
    while (game.stepState != StepState::Stepping) std::this_thread::yield();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(&view, &key);
  });
  QTest::qWait(100);
  const auto end = std::chrono::steady_clock::now() + 2 * kPatience;
  while (!step.joinable() && std::chrono::steady_clock::now() < end) QTest::qWait(10);
  step.join();
  EXPECT_TRUE(paintedDuringStep) << "the step's drawing waited for the step's end";
  EXPECT_EQ(watch.keysDuringStep, 0) << "a key ran inside a step";
}

TEST_F(StepGateTest, PaintsPassWithNothingHeld) {
  std::thread step([&] { runDrawingStep(); });
  const auto end = std::chrono::steady_clock::now() + 2 * kPatience;
  while (game.stepState != StepState::Running || !watch.drawn) {
    if (std::chrono::steady_clock::now() > end) break;
    QTest::qWait(5);
  }
  step.join();
  EXPECT_TRUE(paintedDuringStep);
}

}  // namespace
}  // namespace pilezo2
