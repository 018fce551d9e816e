// The table operations that need no network.
#include "engine/PlayerTable.h"

#include <algorithm>
#include <cstring>

namespace pilezo2 {

namespace {
constexpr int kNameChars = kNameBytes - 1;

// playerCount is capped at the slot count, so loops never index past the array.
int slotsListed(const PlayerTable& table) { return std::min<int>(table.playerCount, kPlayerSlots); }

bool nameTaken(const PlayerTable& table, const char* name) {
  for (int i = 0; i < slotsListed(table); ++i) {
    if (std::strncmp(table.slots[i].name, name, kNameBytes) == 0) return true;
  }
  return false;
}
}  // namespace

int slotOfId(const PlayerTable& table, std::uint8_t id) {
  // Starts at 1, so the local slot is never matched and 0 can mean "none".
  for (int i = 1; i < slotsListed(table); ++i) {
    if (table.slots[i].id == id) return i;
  }
  return 0;
}

// lastSlot stays 0 when nobody plays. When count is 1, it is the sole player's slot.
PlayingCount countPlaying(const PlayerTable& table) {
  PlayingCount result;
  for (int i = 0; i < slotsListed(table); ++i) {
    if (table.slots[i].playing) {
      ++result.count;
      result.lastSlot = i;
    }
  }
  return result;
}

// With playerCount 0 no slot is listed, so this returns 0 rather than counting the local slot.
int countNotReady(const PlayerTable& table) {
  int count = 0;
  for (int i = 0; i < slotsListed(table); ++i) {
    if (!table.slots[i].ready) ++count;
  }
  return count;
}

// The name is first cut to 8 characters.
void makeNameUnique(const PlayerTable& table, char name[kNameBytes]) {
  name[kNameChars] = '\0';
  if (!nameTaken(table, name)) return;
  const std::size_t length = std::strlen(name);
  // A full-length name gives up its last character to the digit.
  const std::size_t digitAt = length < static_cast<std::size_t>(kNameChars) ? length : kNameChars - 1;
  name[digitAt + 1] = '\0';
  for (char digit = '0'; digit <= '9'; ++digit) {
    name[digitAt] = digit;
    if (!nameTaken(table, name)) return;
  }
}

// The search wraps: first the slots after the current target, then the slots from 0 up to it. The
// target slot itself is never picked. With 4 slots in use, target 2 and slot 0, slot 3 is tried,
// then slot 1.
int pickTarget(const PlayerTable& table, int slot) {
  const int inUse = slotsListed(table);
  // A slot out of range gives -1.
  if (slot < 0 || slot >= kPlayerSlots) return -1;
  const int t = table.slots[slot].target;
  auto qualifies = [&](int i) { return i != slot && table.slots[i].playing; };
  for (int i = t + 1; i < inUse; ++i) {
    if (qualifies(i)) return i;
  }
  for (int i = 0; i < std::min(t, inUse); ++i) {
    if (qualifies(i)) return i;
  }
  return -1;
}

}  // namespace pilezo2
