// Slots by ID, counts, unique names and the rotation of row targets.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/PlayerTable.h"

namespace pilezo2 {
namespace {

class PlayerTableTest : public ::testing::Test {
 protected:
  void addPlayer(const char* name, bool playing = false, std::uint8_t id = 0) {
    // Appends at slot playerCount and raises the count; the name is cut to fit its field.
    PlayerEntry& entry = table.slots[table.playerCount++];
    std::snprintf(entry.name, sizeof entry.name, "%s", name);
    entry.playing = playing;
    entry.id = id;
  }

  // Runs makeNameUnique on a copy of name in a kNameBytes buffer and returns the result.
  std::string unique(const char* name) {
    char buffer[kNameBytes] = {};
    std::snprintf(buffer, sizeof buffer, "%s", name);
    makeNameUnique(table, buffer);
    return buffer;
  }

  PlayerTable table;
};

TEST_F(PlayerTableTest, SlotOfIdSkipsTheLocalSlot) {
  addPlayer("Anne", false, 0);
  addPlayer("Bruno", false, 3);
  addPlayer("Carla", false, 5);
  EXPECT_EQ(slotOfId(table, 5), 2);
  EXPECT_EQ(slotOfId(table, 3), 1);
  // An unknown ID gives 0, the local slot, the same as ID 0.
  EXPECT_EQ(slotOfId(table, 9), 0);
  EXPECT_EQ(slotOfId(table, 0), 0);
  table.playerCount = 2;  // slot 2 is no longer in use
  // Only slots below playerCount are searched.
  EXPECT_EQ(slotOfId(table, 5), 0);
}

TEST_F(PlayerTableTest, CountsOverSlotsInUse) {
  EXPECT_EQ(countPlaying(table).count, 0);  // solo: playerCount 0
  table.slots[0].playing = 1;
  // With playerCount 0, even a playing slot 0 is not counted.
  EXPECT_EQ(countPlaying(table).count, 0);
  // playerCount is still 0, so this entry replaces slot 0.
  addPlayer("A", true);
  addPlayer("B", false);
  addPlayer("C", true);
  table.slots[1].ready = 1;
  const PlayingCount playing = countPlaying(table);
  EXPECT_EQ(playing.count, 2);
  // lastSlot is the highest playing slot.
  EXPECT_EQ(playing.lastSlot, 2);
  // Slots 0 and 2 are not ready.
  EXPECT_EQ(countNotReady(table), 2);
}

TEST_F(PlayerTableTest, ThreeBobs) {
  addPlayer("Bob");
  EXPECT_EQ(unique("Bob"), "Bob0");
  addPlayer("Bob0");
  // With Bob and Bob0 both taken, the next digit is tried.
  EXPECT_EQ(unique("Bob"), "Bob1");
  EXPECT_EQ(unique("Anne"), "Anne");
}

TEST_F(PlayerTableTest, FullLengthNameLosesItsLastCharacter) {
  addPlayer("Abcdefgh");
  // An eight-character name drops its last character to make room for the digit.
  EXPECT_EQ(unique("Abcdefgh"), "Abcdefg0");
  EXPECT_EQ(unique("abcdefgh"), "abcdefgh");  // case counts
}

TEST_F(PlayerTableTest, EmptyNameTakenBecomesZero) {
  addPlayer("Anne");
  addPlayer("");  // the new slot's own empty name
  EXPECT_EQ(unique(""), "0");
}

TEST_F(PlayerTableTest, RotationOfTargets) {
  addPlayer("A", true);
  addPlayer("B", true);
  // Two players: the target is never looked at again, so the caller keeps it.
  table.slots[1].target = 0;
  EXPECT_EQ(pickTarget(table, 1), -1);
  table.slots[0].target = 5;
  // Target 5 is outside the table, so the one opponent is picked.
  EXPECT_EQ(pickTarget(table, 0), 1);
  addPlayer("C", true);
  table.slots[1].target = 0;
  std::vector<int> batches;
  for (int i = 0; i < 4; ++i) {
    const int t = pickTarget(table, 1);
    batches.push_back(t);
    table.slots[1].target = static_cast<std::uint8_t>(t);
  }
  // From slot 1 the target moves to the next playing slot after the current one, skipping slot 1
  // itself: 0 → 2 → 0.
  EXPECT_EQ(batches, (std::vector<int>{2, 0, 2, 0}));
}

TEST_F(PlayerTableTest, NoTargetWhenNobodyElsePlays) {
  addPlayer("A", true);
  addPlayer("B", false);
  addPlayer("C", false);
  EXPECT_EQ(pickTarget(table, 0), -1);
  table.slots[0].target = 200;  // damaged value: still no slot outside the table
  EXPECT_EQ(pickTarget(table, 0), -1);
}

}  // namespace
}  // namespace pilezo2
