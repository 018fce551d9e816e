#pragma once
// Turns the platform's key events into the player's real presses and releases. A held
// key repeats in several ways, none of which may count as a new press:
//  - marked repeats (Qt's auto-repeat flag: X11 pairs Qt recognised, Wayland);
//  - presses of a key that is already down (X11 with detectable auto-repeat);
//  - X11 without detectable auto-repeat: a release and a press with the same timestamp,
//    which Qt leaves unmarked when the press had not arrived yet as it read the release.
// So a release waits `settleMs` for such a press before it counts; with settleMs 0
// (platforms that never pair their repeats) it counts at once.
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <vector>

#include "shell/app/KeyCodes.h"

namespace pilezo2 {

// Long enough for the press of an X11 pair to follow its release under load, short
// enough that a real release still ends a soft drop within about a row.
inline constexpr int kReleaseSettleMs = 30;

struct PlatformKey {
  KeyCode code = kNoKeyCode;
  int qtKey = 0;
  bool autoRepeat = false;     // the platform marked it as a repeat
  std::uint64_t timestamp = 0; // the platform's event time, milliseconds
};

class HeldKeys : public QObject {
 public:
  using Handler = std::function<void(KeyCode code, int qtKey)>;
  HeldKeys(int settleMs, Handler press, Handler release);

  void pressed(const PlatformKey& key);
  void released(const PlatformKey& key);
  // Releases still waiting count now.
  void settle();
  // Nothing is held any more (the view lost the keyboard: its releases go elsewhere).
  void forget();
  bool isHeld(KeyCode code, int qtKey) const;

 private:
  struct Key {
    KeyCode code = kNoKeyCode;
    int qtKey = 0;
    std::uint64_t timestamp = 0;
  };
  static bool sameKey(const Key& a, KeyCode code, int qtKey);
  void deliverRelease(const Key& key);

  int settleMs_;
  Handler press_;
  Handler release_;
  std::vector<Key> held_;
  std::vector<Key> waiting_;  // releases that may still be half of a repeat pair
  QTimer settleTimer_;
};

}  // namespace pilezo2
