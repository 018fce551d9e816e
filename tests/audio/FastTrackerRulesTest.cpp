// Where FastTracker 2 plays a module otherwise than a plain reading of the effects would:
// each case here is a rule that made a test module sound unlike it does in the tracker.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "audio/player/Waveforms.h"
#include "tests/audio/Fixtures.h"

namespace pilezo2::audio {
namespace {

using namespace testing;

xw::Cell cell(std::uint8_t n, std::uint8_t ins, std::uint8_t vol = 0, std::uint8_t effect = 0,
              std::uint8_t param = 0) {
  return {n, ins, vol, effect, param};
}

// One channel, speed 6, instrument 1 a flat loop of volume 64; instrument 2 the same
// sample at volume 20 with a volume envelope held at 64 (sustain on point 0).
xw::Song twoInstruments(int rows = 8) {
  xw::Song s = basicSong(1, rows);
  xw::Sample quiet = flatSample(8000);
  quiet.volume = 20;
  xw::Instrument& ins = s.instruments.emplace_back(instrumentWith(quiet));
  ins.volumeEnvelope = {{{0, 64}, {4, 0}}, true, true, false, 0, 0, 0};
  ins.fadeout = 4095;
  return s;
}

std::int32_t volumeAfter(TestPlayer& p, int ticks) {
  p.ticks(ticks);
  return p.channel(0).volume;
}

TEST(FastTrackerRules, FineVolumeUpAndDownKeepSeparateMemories) {
  xw::Song s = basicSong(1, 8);
  s.patterns[0].at(0, 0) = cell(kC4, 1, 0x50, 14, 0xB8);  // 64 - 8
  s.patterns[0].at(1, 0) = cell(0, 0, 0, 14, 0xA0);       // up memory is empty: no change
  s.patterns[0].at(2, 0) = cell(0, 0, 0, 14, 0xA4);       // + 4
  s.patterns[0].at(3, 0) = cell(0, 0, 0, 14, 0xB0);       // down memory 8: - 8
  TestPlayer p(s);
  EXPECT_EQ(volumeAfter(p, 6), 56);
  EXPECT_EQ(volumeAfter(p, 6), 56);
  EXPECT_EQ(volumeAfter(p, 6), 60);
  EXPECT_EQ(volumeAfter(p, 6), 52);
}

// K00 is a key off on the row's first tick, and the note beside it is not played.
TEST(FastTrackerRules, KeyOffZeroIgnoresTheNoteBesideIt) {
  xw::Song s = basicSong(1, 8);
  s.patterns[0].at(0, 0) = cell(kC4, 1);
  s.patterns[0].at(1, 0) = cell(kC4 + 7, 0, 0, 20, 0x00);
  TestPlayer p(s);
  p.ticks(6);
  const int voice = p.channel(0).voice;
  p.tick();
  EXPECT_EQ(p.channel(0).voice, voice);  // no retrigger
  EXPECT_EQ(p.channel(0).period, 4608);  // still C-4
  EXPECT_TRUE(p.channel(0).keyReleased);
  EXPECT_EQ(p.channel(0).volume, 0);  // no volume envelope: silent
}

// Kxx releases the key at tick xx, not at the row's start.
TEST(FastTrackerRules, KeyOffAtItsTick) {
  xw::Song s = basicSong(1, 8);
  s.patterns[0].at(0, 0) = cell(kC4, 1, 0, 20, 0x03);
  TestPlayer p(s);
  p.ticks(3);
  EXPECT_FALSE(p.channel(0).keyReleased);
  p.tick();
  EXPECT_TRUE(p.channel(0).keyReleased);
}

// Without a volume envelope a key off sets the volume to 0; a later volume command makes
// the note heard again (it used to stay silent until the next note).
TEST(FastTrackerRules, KeyOffWithoutEnvelopeCanBeUndoneByAVolumeCommand) {
  xw::Song s = basicSong(1, 8);
  s.patterns[0].at(0, 0) = cell(kC4, 1);
  s.patterns[0].at(1, 0) = cell(xw::kKeyOff, 0);
  s.patterns[0].at(2, 0) = cell(0, 0, 0x30);
  TestPlayer p(s);
  p.ticks(7);
  EXPECT_EQ(p.voiceOf(0).voiceVolume, 0);
  p.ticks(6);
  EXPECT_EQ(p.channel(0).volume, 32);
  EXPECT_EQ(p.voiceOf(0).voiceVolume, 63);
}

// An instrument number without a note takes the volume of the sample that sounds, and
// the sounding note keeps its own instrument's envelope.
TEST(FastTrackerRules, InstrumentWithoutNoteKeepsTheSoundingNotesInstrument) {
  xw::Song s = twoInstruments();
  s.patterns[0].at(0, 0) = cell(kC4, 1, 0x10);  // volume 0
  s.patterns[0].at(1, 0) = cell(0, 2);
  TestPlayer p(s);
  p.ticks(7);
  EXPECT_EQ(p.channel(0).volume, 64);  // instrument 1's sample, not instrument 2's 20
  p.ticks(5);
  EXPECT_EQ(p.channel(0).volEnv.value, 64);  // instrument 2's envelope is not running
}

// A note delay leaves the whole cell (note, instrument, volume) for its tick; meanwhile
// the sounding note goes on untouched.
TEST(FastTrackerRules, NoteDelayTakesTheWholeCellAtItsTick) {
  xw::Song s = twoInstruments();
  s.patterns[0].at(0, 0) = cell(kC4, 1, 0x30);           // volume 32
  s.patterns[0].at(1, 0) = cell(kC4 + 12, 2, 0x18, 14, 0xD2);
  TestPlayer p(s);
  p.ticks(6);
  const int voice = p.channel(0).voice;
  p.ticks(2);  // row 1, ticks 0 and 1
  EXPECT_EQ(p.channel(0).voice, voice);
  EXPECT_EQ(p.channel(0).volume, 32);
  EXPECT_EQ(p.channel(0).instrumentIndex, 1);  // the number is taken at once
  p.tick();  // tick 2
  EXPECT_NE(p.channel(0).voice, voice);
  EXPECT_EQ(p.channel(0).volume, 8);
  EXPECT_EQ(p.channel(0).period, 4608 - 768);
}

// A note delay on a cell without a note starts the last note again.
TEST(FastTrackerRules, NoteDelayWithoutNoteRetriggersTheLastNote) {
  xw::Song s = basicSong(1, 8);
  s.patterns[0].at(0, 0) = cell(kC4, 1);
  s.patterns[0].at(1, 0) = cell(0, 0, 0, 14, 0xD3);
  TestPlayer p(s);
  p.ticks(9);
  const int voice = p.channel(0).voice;
  p.tick();
  EXPECT_NE(p.channel(0).voice, voice);
  EXPECT_EQ(p.channel(0).period, 4608);
}

// FastTracker 2's tremor: x + 1 ticks heard, y + 1 silent, counted on the later ticks
// only; stopped in its silent phase it keeps the note silent until a volume command.
TEST(FastTrackerRules, TremorPhasesAndItsSilenceAfterwards) {
  xw::Song s = basicSong(1, 8);
  s.patterns[0].at(0, 0) = cell(kC4, 1, 0, 29, 0x11);
  s.patterns[0].at(1, 0) = cell(0, 0);
  s.patterns[0].at(2, 0) = cell(0, 0, 0x50);
  TestPlayer p(s);
  std::vector<int> heard;
  for (int t = 0; t < 6; ++t) {
    p.tick();
    heard.push_back(p.voiceOf(0).voiceVolume > 0 ? 1 : 0);
  }
  EXPECT_EQ(heard, (std::vector<int>{1, 1, 1, 0, 0, 1}));
  s.patterns[0].at(0, 0) = cell(kC4, 1, 0, 29, 0x01);  // ticks 1..5: heard, silent, silent, heard, silent
  TestPlayer q(s);
  q.ticks(7);
  EXPECT_EQ(q.voiceOf(0).voiceVolume, 0);  // row 1: still silent
  q.ticks(6);
  EXPECT_EQ(q.voiceOf(0).voiceVolume, 127);  // row 2: the volume column sets it again
}

// A tremolo that goes on into the next row is heard on that row's first tick at its
// current position (which does not move) instead of jumping back to the base volume.
TEST(FastTrackerRules, TremoloGoingOnIsHeardOnTheFirstTick) {
  xw::Song s = basicSong(1, 8);
  s.patterns[0].at(0, 0) = cell(kC4, 1, 0x20, 7, 0x4F);
  s.patterns[0].at(1, 0) = cell(0, 0, 0, 7, 0x4F);
  s.patterns[0].at(2, 0) = cell(0, 0);
  TestPlayer p(s);
  p.ticks(6);
  const std::int8_t position = p.channel(0).tremPos;
  ASSERT_EQ(position, 20);  // 5 later ticks at speed 4
  p.tick();
  EXPECT_EQ(p.channel(0).tremPos, position);
  EXPECT_EQ(p.channel(0).volumeDelta, std::min(15 * tremoloAmplitude(0, 20, 0) / 64, 64 - 16));
  EXPECT_EQ(p.channel(0).volume, 16);
  p.ticks(6);  // the tremolo ends: its last offset stays in the volume
  EXPECT_EQ(p.channel(0).volumeDelta, 0);
  EXPECT_NE(p.channel(0).volume, 16);
}

// A delayed key off without instrument number ignores a panning in the volume column.
TEST(FastTrackerRules, DelayedKeyOffIgnoresThePanning) {
  xw::Song s = twoInstruments();
  s.patterns[0].at(0, 0) = cell(kC4, 2);
  s.patterns[0].at(1, 0) = cell(xw::kKeyOff, 0, 0xC0, 14, 0xD1);
  s.patterns[0].at(2, 0) = cell(kC4, 2);
  s.patterns[0].at(3, 0) = cell(xw::kKeyOff, 2, 0xC0, 14, 0xD1);
  TestPlayer p(s);
  p.ticks(8);
  EXPECT_EQ(p.channel(0).pan, 128);
  p.ticks(12);
  EXPECT_EQ(p.channel(0).pan, 0);
}

// An instrument number that names no instrument gives volume 0 and centred panning; the
// next note without instrument number then starts at its own sample's volume and panning.
TEST(FastTrackerRules, MissingInstrumentDefaultsAndTheNoteAfterIt) {
  xw::Song s = basicSong(1, 8);
  s.instruments[0].samples[0].panning = 0;
  s.patterns[0].at(0, 0) = cell(kC4, 9, 0x18);  // no instrument 9
  s.patterns[0].at(1, 0) = cell(0, 1);          // instrument 1, no note: the sound is missing
  s.patterns[0].at(2, 0) = cell(kC4, 0);
  TestPlayer p(s);
  p.ticks(7);
  EXPECT_EQ(p.channel(0).volume, 0);
  EXPECT_EQ(p.channel(0).pan, 128);
  p.ticks(6);
  EXPECT_EQ(p.channel(0).volume, 64);
  EXPECT_EQ(p.channel(0).pan, 0);
  EXPECT_EQ(p.voiceOf(0).voiceVolume, 127);
}

// A tone portamento in the volume column (Fx) is a portamento as effect 3 is: the note
// beside it does not jump to its pitch, the period slides there.
TEST(FastTrackerRules, VolumeColumnPortamentoSlidesToTheNote) {
  xw::Song s = basicSong(1, 8);
  s.patterns[0].at(0, 0) = cell(kC4, 1);
  s.patterns[0].at(1, 0) = cell(kC4 + 1, 0, 0xF1);
  TestPlayer p(s);
  p.ticks(6);
  const int voice = p.channel(0).voice;
  p.tick();
  EXPECT_EQ(p.channel(0).voice, voice);
  EXPECT_EQ(p.channel(0).period, 4608);
  p.tick();
  EXPECT_EQ(p.channel(0).period, 4608 - 64);  // 4 x 16 a tick: there in one
}

}  // namespace
}  // namespace pilezo2::audio
