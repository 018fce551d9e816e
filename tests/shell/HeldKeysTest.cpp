// A held key is one press and one release, however the platform repeats it: marked
// repeats (Qt's flag), presses without releases (X11 with detectable auto-repeat),
// unmarked release and press pairs sharing a timestamp (X11 without it, when the press
// reaches Qt after the release), or no repeats at all (Wayland). A piece after a lock
// needs a real new press of the drop key.
#include <gtest/gtest.h>

#include <QTest>
#include <sstream>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "engine/Engine.h"
#include "engine/TableAccess.h"
#include "shell/app/HeldKeys.h"
#include "shell/app/InputHandler.h"

namespace pilezo2 {
namespace {

constexpr KeyCode kDown = 0x150, kLeft = 0x14B;
constexpr int kSettleMs = 30;
// An X11 press that reaches the window this long after its release is still paired.
constexpr int kLatePressMs = 10;

// Plays a platform's events: "P40" press at time 40, "p" and "r" marked repeats, "R40"
// release, "w10" lets 10 ms pass on the event loop, "s" settles what waits.
void play(HeldKeys& keys, KeyCode code, int qtKey, const std::string& events) {
  std::istringstream in(events);
  std::string token;
  while (in >> token) {
    const char kind = token[0];
    const std::uint64_t value = token.size() > 1 ? std::stoull(token.substr(1)) : 0;
    const PlatformKey key{code, qtKey, kind == 'p' || kind == 'r', value};
    switch (kind) {
      case 'P': case 'p': keys.pressed(key); break;
      case 'R': case 'r': keys.released(key); break;
      case 'w': QTest::qWait(int(value)); break;
      case 's': keys.settle(); break;
      default: FAIL() << "bad token " << token;
    }
  }
}

// Three seconds of a held key as each platform repeats it, from a press at time 0:
// 660 ms of delay, then 25 repeats a second.
std::string heldThreeSeconds(char style) {
  std::string events = "P0";
  for (int t = 660; t < 3000; t += 40) {
    const std::string at = std::to_string(t);
    switch (style) {
      case 'm': events += " r" + at + " p" + at; break;                            // marked pairs
      case 'd': events += " P" + at; break;                                        // detectable
      case 'u': events += " R" + at + " w" + std::to_string(kLatePressMs) + " P" + at; break;  // unmarked pairs
      case 'n': break;                                                             // no repeats
    }
  }
  return events;
}

struct Sequence {
  std::string name;
  KeyCode code;
  int qtKey;
  std::string events;
  std::string expected;  // the real presses and releases
};

class HeldKeysTest : public ::testing::TestWithParam<Sequence> {
 protected:
  QApplication& application = testing::testApplication();
  std::string seen;
  HeldKeys keys{kSettleMs, [this](KeyCode, int) { seen += "press "; }, [this](KeyCode, int) { seen += "release "; }};
};

TEST_P(HeldKeysTest, RealPressesAndReleases) {
  const Sequence& s = GetParam();
  play(keys, s.code, s.qtKey, s.events);
  EXPECT_EQ(seen, s.expected);
}

std::string nameOf(const ::testing::TestParamInfo<Sequence>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(
    Platforms, HeldKeysTest,
    ::testing::Values(
        Sequence{"DownMarkedRepeats", kDown, Qt::Key_Down, heldThreeSeconds('m') + " R3000 s", "press release "},
        Sequence{"DownDetectableAutoRepeat", kDown, Qt::Key_Down, heldThreeSeconds('d') + " R3000 s",
                 "press release "},
        Sequence{"DownUnmarkedPairs", kDown, Qt::Key_Down, heldThreeSeconds('u') + " R3000 s", "press release "},
        Sequence{"DownNoRepeats", kDown, Qt::Key_Down, heldThreeSeconds('n') + " R3000 s", "press release "},
        Sequence{"LeftUnmarkedPairs", kLeft, Qt::Key_Left, heldThreeSeconds('u') + " R3000 s", "press release "},
        Sequence{"LeftDetectableAutoRepeat", kLeft, Qt::Key_Left, heldThreeSeconds('d') + " R3000 s",
                 "press release "},
        // A release not followed by a pair's press counts once the window has passed.
        Sequence{"ReleaseCountsAfterTheWindow", kDown, Qt::Key_Down, "P0 R100 w" + std::to_string(3 * kSettleMs),
                 "press release "},
        // Pressed again later: a new press, its release first.
        Sequence{"TappedTwice", kDown, Qt::Key_Down, "P0 R100 P180 R260 s", "press release press release "},
        // A release whose key never went down here (pressed before the window had the
        // keyboard) counts at once.
        Sequence{"ReleaseOfAKeyNotHeld", kDown, Qt::Key_Down, "R5", "release "},
        // Keys without a scan code are told apart by their Qt key.
        Sequence{"WithoutScanCode", kNoKeyCode, Qt::Key_Down, heldThreeSeconds('u') + " R3000 s",
                 "press release "}),
    nameOf);

TEST(HeldKeys, ForgottenKeysArePressedAnew) {
  testing::testApplication();
  std::string seen;
  HeldKeys keys(kSettleMs, [&](KeyCode, int) { seen += "press "; }, [&](KeyCode, int) { seen += "release "; });
  play(keys, kDown, Qt::Key_Down, "P0");
  keys.forget();  // its release went to a dialog
  play(keys, kDown, Qt::Key_Down, "P900");
  EXPECT_EQ(seen, "press press ");
}

// The whole way from the platform's events to the engine: a drop key held through a
// lock leaves the next piece at the gravity pace, whatever the platform's repeats.
class DropThroughALock : public ::testing::TestWithParam<char> {
 protected:
  struct EngineTarget : InputTarget {
    Game& game;
    explicit EngineTarget(Game& g) : game(g) {}
    void action(Action a) override { applyAction(game, a); }
    void releaseDrop() override { releaseDropKey(game); }
    void releaseTurn() override { releaseTurnKey(game); }
    void pauseKey() override {}
    void readyKey() override {}
    void commandKey(CommandKey) override {}
  };

  DropThroughALock() {
    withTable(game, [](PlayerTable& t) { t.local().playing = 1; });
    game.piece.kind = 3;
    spawnPiece(game);
  }

  QApplication& application = testing::testApplication();
  Game game;
  EngineTarget target{game};
  InputHandler input{game.settings, target};
  HeldKeys keys{kSettleMs, [this](KeyCode c, int k) { input.keyPressed(c, k); },
                [this](KeyCode c, int k) { input.keyReleased(c, k); }};
};

TEST_P(DropThroughALock, NextPieceNeedsARealPress) {
  play(keys, kDown, Qt::Key_Down, "P0");
  ASSERT_TRUE(game.fastDrop);
  spawnPiece(game);  // the piece locked at the bottom while the key stays down
  ASSERT_FALSE(game.fastDrop);
  std::string repeats = heldThreeSeconds(GetParam());
  play(keys, kDown, Qt::Key_Down, repeats.substr(repeats.find(' ') + 1) + " w" + std::to_string(3 * kSettleMs));
  EXPECT_FALSE(game.fastDrop) << "the held key dropped the next piece";
  play(keys, kDown, Qt::Key_Down, "R3000 w" + std::to_string(3 * kSettleMs) + " P3200");
  EXPECT_TRUE(game.fastDrop) << "a new press must drop it";
}

INSTANTIATE_TEST_SUITE_P(Platforms, DropThroughALock, ::testing::Values('m', 'd', 'u', 'n'),
                         [](const ::testing::TestParamInfo<char>& info) {
                           switch (info.param) {
                             case 'm': return std::string("MarkedRepeats");
                             case 'd': return std::string("DetectableAutoRepeat");
                             case 'u': return std::string("UnmarkedPairs");
                             default: return std::string("NoRepeats");
                           }
                         });

}  // namespace
}  // namespace pilezo2
