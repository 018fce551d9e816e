/*
 * Filters platform key events into the player's real presses and releases. pressed drops marked
 * repeats and presses of keys already in held_. released either delivers at once or parks the
 * release in waiting_ and restarts the single-shot timer. A press that matches a parked release
 * with the same timestamp cancels it as a repeat pair. deliverRelease removes the key from held_
 * before the release handler runs.
 */
#include "shell/app/HeldKeys.h"

#include <algorithm>

namespace pilezo2 {

HeldKeys::HeldKeys(int settleMs, Handler press, Handler release)
    : settleMs_(settleMs), press_(std::move(press)), release_(std::move(release)) {
  // Single-shot, and start() restarts it, so every parked release waits until settleMs after the
  // latest one.
  settleTimer_.setSingleShot(true);
  connect(&settleTimer_, &QTimer::timeout, this, [this] { settle(); });
}

// Keys without a scan code (some remote desktops) are told apart by their Qt key.
bool HeldKeys::sameKey(const Key& a, KeyCode code, int qtKey) {
  return code != kNoKeyCode ? a.code == code : a.code == kNoKeyCode && a.qtKey == qtKey;
}

bool HeldKeys::isHeld(KeyCode code, int qtKey) const {
  return std::any_of(held_.begin(), held_.end(), [&](const Key& k) { return sameKey(k, code, qtKey); });
}

void HeldKeys::pressed(const PlatformKey& key) {
  if (key.autoRepeat) return;
  const auto waiting = std::find_if(waiting_.begin(), waiting_.end(),
                                    [&](const Key& k) { return sameKey(k, key.code, key.qtKey); });
  if (waiting != waiting_.end()) {
    const Key release = *waiting;
    waiting_.erase(waiting);
    // E.g. a release at t=1000 is parked and a press at t=1000 arrives: both vanish, the key stays
    // held and no handler is called.
    if (release.timestamp == key.timestamp) return;  // the second half of a repeat pair
    deliverRelease(release);  // a real release, then a new press
  }
  if (isHeld(key.code, key.qtKey)) return;
  held_.push_back({key.code, key.qtKey, key.timestamp});
  if (press_) press_(key.code, key.qtKey);
}

void HeldKeys::released(const PlatformKey& key) {
  if (key.autoRepeat) return;
  const Key released{key.code, key.qtKey, key.timestamp};
  // A release of a key that is not held goes straight through, even with a settle delay.
  if (settleMs_ <= 0 || !isHeld(key.code, key.qtKey)) return deliverRelease(released);
  waiting_.push_back(released);
  settleTimer_.start(settleMs_);
}

void HeldKeys::settle() {
  settleTimer_.stop();
  std::vector<Key> waiting;
  // The loop works on a local copy, so waiting_ is already empty while the release handlers run.
  waiting.swap(waiting_);
  for (const Key& key : waiting) deliverRelease(key);
}

void HeldKeys::forget() {
  // Parked releases still reach the handler first; the other held keys are then dropped without
  // any release call.
  settle();
  held_.clear();
}

void HeldKeys::deliverRelease(const Key& key) {
  std::erase_if(held_, [&](const Key& k) { return sameKey(k, key.code, key.qtKey); });
  if (release_) release_(key.code, key.qtKey);
}

}  // namespace pilezo2
