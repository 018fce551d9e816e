// A known pad's buttons and direction as game actions: the standard layout, the player's
// bindings over it, the repeat of a held direction on the key repeat timings, the soft
// drop held down, and a pad pulled out. The clock is the test's, so timings are exact.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "shell/app/PadButtons.h"
#include "shell/app/PadInput.h"

namespace pilezo2 {
namespace {

using Calls = std::vector<std::string>;

struct Recorder : InputTarget {
  Calls calls;
  void action(Action a) override { calls.push_back("action " + std::to_string(int(a))); }
  void releaseDrop() override { calls.push_back("releaseDrop"); }
  void releaseTurn() override { calls.push_back("releaseTurn"); }
  void pauseKey() override { calls.push_back("pause"); }
  void readyKey() override { calls.push_back("ready"); }
  void commandKey(CommandKey) override { calls.push_back("command"); }
  void padLost() override { calls.push_back("lost"); }
};

constexpr std::uint32_t bit(int button) { return 1u << button; }

class Pad : public ::testing::Test {
 protected:
  void bind(PadAction action, const char* name) { std::strcpy(padBinding(settings, action), name); }
  // Press and release of one button, with a poll between.
  Calls click(int button) {
    recorder.calls.clear();
    pad.buttonDown(button);
    pad.polled(bit(button), 0, 0, now += 10);
    pad.buttonUp(button);
    pad.polled(0, 0, 0, now += 10);
    return recorder.calls;
  }
  Settings settings;
  Recorder recorder;
  PadInput pad{settings, recorder};
  std::int64_t now = 1000;
};

TEST_F(Pad, StandardLayout) {
  const struct {
    int button;
    Calls calls;
  } cases[] = {
      {kPadLeft, {"action 2"}},
      {kPadRight, {"action 3"}},
      {kPadDown, {"action 0", "releaseDrop"}},
      {kPadA, {"action 5", "releaseTurn"}},
      {kPadB, {"action 4", "releaseTurn"}},
      {kPadX, {"action 1", "releaseDrop"}},
      {kPadY, {"action 1", "releaseDrop"}},
      {kPadStart, {"pause"}},
      {kPadUp, {}},
      {kPadBack, {}},
      {kPadLeftShoulder, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(click(c.button), c.calls) << padButtonName(c.button);
}

TEST_F(Pad, BoundButtonsActAsBoundAndTakeTheActionFromItsStandardButtons) {
  bind(PadAction::TurnLeft, "x");       // X now turns left; B no longer does
  bind(PadAction::Pause, "back");
  bind(PadAction::MoveLeft, "leftshoulder");
  EXPECT_EQ(click(kPadX), (Calls{"action 4", "releaseTurn"}));
  EXPECT_EQ(click(kPadB), Calls{});
  EXPECT_EQ(click(kPadY), (Calls{"action 1", "releaseDrop"}));  // drop keeps its other button
  EXPECT_EQ(click(kPadBack), Calls{"pause"});
  EXPECT_EQ(click(kPadStart), Calls{});
  EXPECT_EQ(click(kPadLeftShoulder), Calls{"action 2"});
  EXPECT_EQ(click(kPadLeft), Calls{});
  // One button bound to two actions does the first in the order of the keys.
  bind(PadAction::MoveFall, "a");
  bind(PadAction::TurnRight, "a");
  EXPECT_EQ(click(kPadA), (Calls{"action 1", "releaseDrop"}));
}

TEST_F(Pad, ATapBetweenTwoPollsStillMoves) {
  pad.buttonDown(kPadRight);
  pad.buttonUp(kPadRight);
  pad.polled(0, 0, 0, now);
  EXPECT_EQ(recorder.calls, Calls{"action 3"});
}

struct HoldCase {
  const char* name;
  std::uint16_t delay, rate;
  std::vector<int> moveTimes;  // ms after the push, for a hold of 400 ms polled every 10
};
void PrintTo(const HoldCase& c, std::ostream* out) { *out << c.name; }

class PadHold : public Pad, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(PadHold, HeldDirectionRepeatsOnTheKeyRepeatTimings) {
  const HoldCase& c = GetParam();
  settings.repeatDelay = c.delay;
  settings.repeatRate = c.rate;
  std::vector<int> moves;
  for (int t = 0; t <= 400; t += 10) {
    recorder.calls.clear();
    pad.polled(bit(kPadLeft), 0, 0, now + t);
    if (!recorder.calls.empty()) moves.push_back(t);
    EXPECT_LE(recorder.calls.size(), 1u);
  }
  EXPECT_EQ(moves, c.moveTimes);
}

INSTANTIATE_TEST_SUITE_P(
    Timings, PadHold,
    ::testing::Values(HoldCase{"Default", 250, 33, {0, 250, 290, 320, 350, 390}},
                      HoldCase{"Quick", 100, 50, {0, 100, 150, 200, 250, 300, 350, 400}},
                      HoldCase{"NoDelay", 0, 33, {0}}, HoldCase{"NoRate", 250, 0, {0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pad, StickSteersPastHalfItsTravelAndSidesWinOverDown) {
  const struct {
    int x, y;
    Calls calls;
  } cases[] = {
      {-16384, 0, {"action 2"}},
      {-16383, 0, {}},
      {20000, 0, {"action 3"}},
      {0, 30000, {"action 0"}},
      {-30000, 30000, {"action 2"}},  // down-left: moves, no drop
  };
  for (const auto& c : cases) {
    Settings fresh;
    Recorder target;
    PadInput stick(fresh, target);
    stick.polled(0, c.x, c.y, now);
    EXPECT_EQ(target.calls, c.calls) << c.x << "," << c.y;
  }
}

TEST_F(Pad, DownHoldsTheSoftDropUntilLetGo) {
  for (int i = 0; i < 5; ++i) pad.polled(bit(kPadDown), 0, 0, now += 10);
  pad.polled(bit(kPadDown) | bit(kPadLeft), 0, 0, now += 10);  // rolled to the side
  pad.polled(0, 0, 0, now += 10);
  EXPECT_EQ(recorder.calls, (Calls{"action 0", "action 2", "releaseDrop"}));
}

TEST_F(Pad, BothSidesAtOnceCancelOut) {
  pad.polled(bit(kPadLeft) | bit(kPadRight), 0, 0, now);
  pad.polled(bit(kPadLeft), 20000, 0, now + 10);
  EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(Pad, IgnoredWhileSteeringIsOff) {
  settings.useJoy = 0;
  EXPECT_EQ(click(kPadA), Calls{});
  EXPECT_EQ(click(kPadLeft), Calls{});
  pad.polled(0, -30000, 30000, now);
  EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(Pad, LostLetsGoOfWhatWasHeldAndSaysSo) {
  pad.buttonDown(kPadX);
  pad.polled(bit(kPadX) | bit(kPadDown), 0, 0, now);
  recorder.calls.clear();
  pad.lost();
  EXPECT_EQ(recorder.calls, (Calls{"releaseDrop", "releaseTurn", "lost"}));
  // Plugged back with the direction still pushed: a fresh push.
  recorder.calls.clear();
  pad.polled(bit(kPadLeft), 0, 0, now + 10);
  EXPECT_EQ(recorder.calls, Calls{"action 2"});
}

TEST(PadButtons, NamesRoundTripAndLabelsShowBindingsOrTheStandardButtons) {
  for (int button = 0; button < kPadButtonCount; ++button) {
    EXPECT_EQ(padButtonOf(padButtonName(button)), button);
    EXPECT_FALSE(padButtonLabel(button).empty());
  }
  EXPECT_EQ(padButtonOf("nosuch"), -1);
  EXPECT_EQ(padButtonOf(""), -1);
  Settings settings;
  EXPECT_EQ(padActionLabel(settings, PadAction::MoveFall), "X / Y");
  EXPECT_EQ(padActionLabel(settings, PadAction::Pause), "Start");
  std::strcpy(settings.padMoveFall, "rightshoulder");
  EXPECT_EQ(padActionLabel(settings, PadAction::MoveFall), "RB");
}

}  // namespace
}  // namespace pilezo2
