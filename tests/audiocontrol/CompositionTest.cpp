// The music generators: the notation they are written in, the grid they are laid out
// on, and the shipped modules being exactly what they produce.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "base/settings/Settings.h"
#include "tests/audiocontrol/DataFiles.h"
#include "tools/compose/Notation.h"
#include "tools/compose/Parts.h"
#include "tools/compose/Pieces.h"
#include "tools/compose/Timeline.h"

namespace pilezo2 {
namespace {

using namespace compose;

// Flats are spelled as the equal sharp in tracker names ("Bb3" is "A#3"), and natural notes get a
// dash before the octave ("C4" is "C-4"); the two spellings must give the same note number.
TEST(Notation, PitchesMatchTheTrackerNoteNames) {
  const struct {
    const char* pitch;
    const char* tracker;
  } cases[] = {{"C4", "C-4"}, {"C0", "C-0"}, {"B7", "B-7"}, {"F#4", "F#4"},
               {"Bb3", "A#3"}, {"E5", "E-5"}, {"G#5", "G#5"}};
  for (const auto& c : cases)
    EXPECT_EQ(notePitch(c.pitch), xmwrite::noteOf(c.tracker)) << c.pitch;
}

// "C8" fails although "B7" passes, "C" and "C#" lack an octave, and an empty string is refused
// too; each must throw std::invalid_argument.
TEST(Notation, RejectsWhatIsNotAPitch) {
  for (const char* bad : {"H4", "C8", "C", "C#", "Cb0", "E#x", ""})
    EXPECT_THROW(notePitch(bad), std::invalid_argument) << bad;
}

TEST(Notation, BarHasSixteenStepsWithHoldsAndKeyOff) {
  // One token per step, separated by spaces: "." holds (kNoEvent), "-" is key-off, anything else
  // is a pitch; a bar with fewer than 16 tokens throws.
  const auto bar = parseBar("E5 . . . - . . . . . . . . . . C4");
  ASSERT_EQ(bar.size(), 16u);
  EXPECT_EQ(bar[0], notePitch("E5"));
  EXPECT_EQ(bar[1], kNoEvent);
  EXPECT_EQ(bar[4], kKeyOffEvent);
  // The last step is "C4", whose note number is asserted here as 49.
  EXPECT_EQ(bar[15], 49);
  EXPECT_THROW(parseBar("E5 . ."), std::invalid_argument);
}

TEST(Chords, NamesGiveRootAndQuality) {
  // The root counts semitones up from C (A is 9, Bb is 10, G# is 8); a trailing "m" sets minor.
  EXPECT_EQ(chordOf("Am").root, 9);
  EXPECT_TRUE(chordOf("Am").minor);
  EXPECT_EQ(chordOf("Bb").root, 10);
  EXPECT_FALSE(chordOf("Bb").minor);
  EXPECT_EQ(chordOf("G#m").root, 8);
}

TEST(Timeline, IdenticalPatternsAreStoredOnce) {
  // Two channels, 192 rows; put takes row, channel and cell, so row 192 lies past the end.
  Timeline t(2, 64 * 3);
  t.put(0, 0, {49, 1, 0, 0, 0});
  t.put(64, 1, {50, 1, 0, 0, 0});
  t.put(128, 0, {49, 1, 0, 0, 0});
  t.put(64 * 3, 0, {60, 1, 0, 0, 0});  // past the end: dropped
  xmwrite::Song song;
  t.cutIntoPatterns(song, 64);
  EXPECT_EQ(song.patterns.size(), 2u);
  // Cutting into 64-row patterns gives blocks at rows 0, 64 and 128; the third matches the first,
  // so two patterns are stored and the order list reuses pattern 0.
  EXPECT_EQ(song.orders, (std::vector<std::uint8_t>{0, 1, 0}));
  // Row 0 of channel 0 holds 49, so that is the last note before row 128; before row 0 there is
  // none, reported as 0.
  EXPECT_EQ(t.lastNoteBefore(128, 0), 49);
  EXPECT_EQ(t.lastNoteBefore(0, 0), 0);
}

// Seconds of music from order 0 to the end of the last position (no tempo effects are used).
double songSeconds(const xmwrite::Song& song) {
  double rows = 0;
  for (std::uint8_t order : song.orders) rows += song.patterns.at(order).rows;
  // A row lasts speed ticks of 2.5/bpm seconds each: 64 rows at speed 6 and 125 BPM give
  // 64*6*2.5/125 = 7.68 s.
  return rows * song.speed * 2.5 / song.bpm;
}

struct Piece {
  const char* file;
  xmwrite::Song (*compose)();
  int minBpm, maxBpm;
};

// Lets gtest name a failing case by its file and tempo range instead of printing raw bytes.
void PrintTo(const Piece& p, std::ostream* os) { *os << p.file << ' ' << p.minBpm << ".." << p.maxBpm << " BPM"; }

class ShippedModule : public ::testing::TestWithParam<Piece> {};

TEST_P(ShippedModule, FileIsWhatTheGeneratorWrites) {
  const auto file = testing::readBytes(testing::dataPath(std::string("musiques/") + GetParam().file));
  // The shipped file must be byte-for-byte the generator's output.
  EXPECT_EQ(file, xmwrite::buildXm(GetParam().compose())) << "regenerate with pilezo2_compose musiques";
}

TEST_P(ShippedModule, PlaysOverAMinuteBeforeLoopingAtAComfortableTempo) {
  const xmwrite::Song song = GetParam().compose();
  EXPECT_GE(songSeconds(song), 60.0);
  // The restart position must index an existing order, or the loop would jump outside the song.
  EXPECT_LT(song.restartPosition, song.orders.size());
  EXPECT_GE(song.bpm, GetParam().minBpm);
  EXPECT_LE(song.bpm, GetParam().maxBpm);
  EXPECT_LE(song.channelCount, 32);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedModule,
                         ::testing::Values(Piece{kChuteLibreFile, composeChuteLibre, 125, 140},
                                           Piece{kApesanteurFile, composeApesanteur, 80, 110}),
                         [](const auto& info) { return info.index == 0 ? std::string("Default") : std::string("Calm"); });

TEST(ShippedModule, DefaultMusicSettingNamesTheDefaultModule) {
  // The setting stores the module name without its ".xm" extension.
  EXPECT_EQ(std::string(kDefaultMusic) + ".xm", kChuteLibreFile);
}

}  // namespace
}  // namespace pilezo2
