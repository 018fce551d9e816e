// Song position, effects and the volume column as the sequencer plays them tick by tick.
#include <gtest/gtest.h>

#include <vector>

#include "audio/mixer/MixVoices.h"
#include "audio/player/Periods.h"
#include "tests/audio/Fixtures.h"

namespace pilezo2::audio {
namespace {

using namespace testing;

// One octave above kC4: in the linear table its period is 4608 - 12 x 64 = 3840, the value the
// note and portamento tests expect.
constexpr std::uint8_t kC5 = kC4 + 12;

// Cells list note, instrument, volume byte, effect and parameter in that order; every note here
// uses instrument 1.
xw::Cell note(std::uint8_t n, std::uint8_t effect = 0, std::uint8_t param = 0, std::uint8_t vol = 0) {
  return {n, 1, vol, effect, param};
}
// No note and instrument 0, so only the effect column acts on the channel.
xw::Cell fx(std::uint8_t effect, std::uint8_t param) { return {0, 0, 0, effect, param}; }

// Song of `orders` order positions over `patterns` patterns of `rows` rows.
xw::Song song(int channels, int rows, int patterns, std::vector<std::uint8_t> orders, int speed) {
  // basicSong supplies pattern 0; the loop adds the rest at the same size, so every order can
  // point at any of them.
  xw::Song s = basicSong(channels, rows);
  for (int i = 1; i < patterns; ++i) s.patterns.emplace_back(rows, channels);
  s.orders = std::move(orders);
  s.speed = static_cast<std::uint16_t>(speed);
  return s;
}

// The defaulted equality lets whole vectors of positions be compared in one EXPECT_EQ.
struct Position {
  std::uint32_t order, row;
  bool operator==(const Position&) const = default;
};

// The (order, row) each tick plays, for n ticks.
std::vector<Position> positions(TestPlayer& p, int n) {
  std::vector<Position> out;
  for (int i = 0; i < n; ++i) {
    // The tick runs before the read, so each entry is the position that tick played; the first
    // entry is order 0, row 0.
    p.tick();
    out.push_back({p.module->orderPos, p.module->row});
  }
  return out;
}

TEST(SongPosition, SpeedZeroStartsARowEveryTick) {
  xw::Song s = song(1, 8, 1, {0}, 6);
  // F00 stores speed 0 rather than being ignored, and the sequencer then moves to a new row on
  // every tick.
  s.patterns[0].at(0, 0) = fx(15, 0);
  TestPlayer p(s);
  EXPECT_EQ(positions(p, 3), (std::vector<Position>{{0, 0}, {0, 1}, {0, 2}}));
  EXPECT_EQ(p.module->speed, 0u);
}

TEST(SongPosition, PatternBreakTargets) {
  struct Case { std::uint8_t param; std::uint32_t row; };
  // Row 70 is past 63: row 0. Row 20 is past the 16 rows of the next pattern: row 0 too.
  for (const Case c : {Case{0x70, 0}, Case{0x15, 15}, Case{0x20, 0}}) {
    xw::Song s = song(1, 16, 2, {0, 1}, 1);
    // The parameter is read as two decimal digits: 0x15 is row 15, 0x70 is row 70. At speed 1 the
    // second tick is the first row after the break.
    s.patterns[0].at(0, 0) = fx(13, c.param);
    TestPlayer p(s);
    EXPECT_EQ(positions(p, 2).back(), (Position{1, c.row})) << std::hex << int(c.param);
  }
}

TEST(SongPosition, JumpPastTheSongGoesToOrderZero) {
  xw::Song s = song(1, 8, 2, {0, 1, 0}, 1);
  // B05 names order 5 of a three-order song; at speed 1, rows 0 to 2 take three ticks, so the
  // fourth tick shows where the jump landed.
  s.patterns[0].at(2, 0) = fx(11, 5);
  TestPlayer p(s);
  EXPECT_EQ(positions(p, 4).back(), (Position{0, 0}));
}

TEST(SongPosition, AfterTheLastOrderPlayContinuesAtRestart) {
  xw::Song s = song(1, 4, 2, {0, 1, 0}, 1);
  s.restartPosition = 1;
  TestPlayer p(s);
  // Three orders of four rows fill ticks 0 to 11; tick 12 follows the last row and lands on
  // restartPosition, not on order 0.
  const std::vector<Position> seen = positions(p, 13);
  EXPECT_EQ(seen[11], (Position{2, 3}));
  EXPECT_EQ(seen[12], (Position{1, 0}));
}

TEST(SongPosition, BreakAndJumpInOneRow) {
  {
    xw::Song s = song(2, 16, 1, {0, 0, 0, 0}, 1);
    // Break on channel 0, jump on channel 1: both reach order 2, but the break's row 5 is lost and
    // play starts at row 0.
    s.patterns[0].at(0, 0) = fx(13, 0x05);
    s.patterns[0].at(0, 1) = fx(11, 2);
    TestPlayer p(s);
    EXPECT_EQ(positions(p, 2).back(), (Position{2, 0}));
  }
  {
    xw::Song s = song(2, 16, 1, {0, 0, 0, 0}, 1);
    // Swapped channels keep the break's row, so the outcome depends on which channel holds which
    // effect.
    s.patterns[0].at(0, 0) = fx(11, 2);
    s.patterns[0].at(0, 1) = fx(13, 0x05);
    TestPlayer p(s);
    EXPECT_EQ(positions(p, 2).back(), (Position{2, 5}));
  }
}

// Keeps only the rows, for tests that stay inside one order.
std::vector<std::uint32_t> rowsPlayed(TestPlayer& p, int n) {
  std::vector<std::uint32_t> rows;
  for (const Position& pos : positions(p, n)) rows.push_back(pos.row);
  return rows;
}

TEST(SongPosition, PatternLoops) {
  {
    xw::Song s = song(1, 8, 1, {0}, 1);
    // E62 repeats twice more, so rows 0 to 2 play three times before row 3.
    s.patterns[0].at(2, 0) = fx(14, 0x62);  // no E60 before it: back to row 0
    TestPlayer p(s);
    EXPECT_EQ(rowsPlayed(p, 10), (std::vector<std::uint32_t>{0, 1, 2, 0, 1, 2, 0, 1, 2, 3}));
  }
  {
    xw::Song s = song(1, 8, 1, {0}, 1);
    s.patterns[0].at(1, 0) = fx(14, 0x60);
    // E60 on row 1 marks the start; E63 sends play back three times.
    s.patterns[0].at(2, 0) = fx(14, 0x63);  // the section plays four times in all
    TestPlayer p(s);
    EXPECT_EQ(rowsPlayed(p, 11), (std::vector<std::uint32_t>{0, 1, 2, 1, 2, 1, 2, 1, 2, 3, 4}));
  }
}

TEST(SongPosition, PatternDelayRepeatsTheRowsTicks) {
  xw::Song s = song(1, 8, 1, {0}, 2);
  // Row 0 plays 1 + 2 times its 2 ticks: six ticks before row 1.
  s.patterns[0].at(0, 0) = fx(14, 0xE2);  // two more times the speed
  TestPlayer p(s);
  EXPECT_EQ(rowsPlayed(p, 7), (std::vector<std::uint32_t>{0, 0, 0, 0, 0, 0, 1}));
}

TEST(Tempo, SetSpeedAndTempoEffects) {
  xw::Song s = song(2, 8, 1, {0}, 6);
  // F with a parameter below 32 sets the speed; 64 on the other channel sets the tempo in the same
  // row, and both act on the first tick.
  s.patterns[0].at(0, 0) = fx(15, 3);
  s.patterns[0].at(0, 1) = fx(15, 64);
  TestPlayer p(s);
  // Before any tick the default 125 BPM gives 110,250 / 125 = 882; 64 BPM gives 110,250 / 64 =
  // 1722 after truncation.
  EXPECT_EQ(p.module->samplesPerTick, 882u);
  p.tick();
  EXPECT_EQ(p.module->speed, 3u);
  EXPECT_EQ(p.module->bpm, 64u);
  EXPECT_EQ(p.module->samplesPerTick, 1722u);
}

TEST(Notes, NoteStartsItsVoiceAtThePeriodsRate) {
  for (const bool linear : {true, false}) {
    xw::Song s = song(1, 8, 1, {0}, 6);
    s.linear = linear;
    s.patterns[0].at(0, 0) = note(kC4);
    TestPlayer p(s);
    p.tick();
    EXPECT_EQ(p.channel(0).period, linear ? 4608 : 1712);
    const Voice& v = p.voiceOf(0);
    // Amiga frequency is 14,317,056 / period, so 1712 gives 8362 (integer division) against 8363
    // in the linear table.
    EXPECT_EQ(v.frequency, linear ? 8363 : 14317056 / 1712);
    EXPECT_NE(v.voiceSample, nullptr);
    EXPECT_EQ(v.voiceVolume, 127);  // full channel, envelope, fade-out and global volume
    // Both rates are below 44,100, so the step is all fraction: frequency x 2^32 / 44100, in 32.32
    // fixed point.
    EXPECT_EQ(v.stepInt, 0u);
    EXPECT_EQ(v.stepFrac, static_cast<std::uint32_t>((static_cast<std::uint64_t>(v.frequency) << 32) / 44100));
  }
}

// ECx cuts at tick x; EC0, as FastTracker 2 plays it, on the row's first tick.
TEST(Notes, NoteCut) {
  for (const std::uint8_t param : {0xC0, 0xC2, 0xC7}) {
    xw::Song s = song(1, 8, 1, {0}, 6);
    s.patterns[0].at(0, 0) = note(kC4, 14, param);
    TestPlayer p(s);
    p.tick();
    // EC0 has already cut after tick 0; EC2 cuts by tick 2; EC7 lies past the six ticks of the row
    // and never fires.
    EXPECT_EQ(p.channel(0).volume, param == 0xC0 ? 0 : 64);
    p.ticks(2);
    EXPECT_EQ(p.channel(0).volume, param == 0xC7 ? 64 : 0);
  }
}

// FastTracker 2 reads ED0 as no delay at all: the note starts on the row's first tick.
TEST(Notes, NoteDelayZeroStartsTheNoteAtOnce) {
  xw::Song s = song(1, 8, 1, {0}, 6);
  s.patterns[0].at(0, 0) = note(kC4);
  // Volume byte 0x20 sets volume 0x20 - 0x10 = 16.
  s.patterns[0].at(1, 0) = note(kC5, 14, 0xD0, 0x20);
  TestPlayer p(s);
  p.ticks(6);
  const int voice = p.channel(0).voice;
  p.tick();
  EXPECT_NE(p.channel(0).voice, voice);  // retriggered
  // Six ticks finish row 0, so the seventh is row 1, tick 0; the new note has taken the other
  // voice at C5's period.
  EXPECT_EQ(p.channel(0).period, 4608 - 768);
  EXPECT_EQ(p.channel(0).volume, 16);
}

TEST(Notes, NoteDelayAppliesTheVolumeByteAtTheDelayedTick) {
  xw::Song s = song(1, 8, 1, {0}, 6);
  s.patterns[0].at(0, 0) = note(kC4);
  s.patterns[0].at(1, 0) = note(kC5, 14, 0xD2, 0x20);
  TestPlayer p(s);
  p.ticks(8);  // row 1, ticks 0 and 1
  EXPECT_EQ(p.channel(0).voice, 0);
  EXPECT_EQ(p.voice(0).voiceVolume, 127);
  p.tick();  // tick 2: the note starts on the twin voice, with volume 16
  EXPECT_EQ(p.channel(0).voice, 32);
  EXPECT_EQ(p.channel(0).volume, 16);
  // With full envelope, fade-out and global volume the tests see volume v become 2v - 1: 16 gives
  // 31, 64 gives 127, 80 gives 159.
  EXPECT_EQ(p.voice(32).voiceVolume, 31);
  EXPECT_EQ(p.channel(0).period, 3840);
  EXPECT_EQ(p.voice(0).targetGainFirst, 0);  // the old note fades out
}

TEST(Notes, KeyOffWithoutVolumeEnvelopeSilencesAtOnce) {
  xw::Song s = song(1, 8, 1, {0}, 6);
  s.patterns[0].at(0, 0) = note(kC4);
  // Ticks 0 to 5 play row 0; the seventh tick reads this key-off on row 1.
  s.patterns[0].at(1, 0) = {xw::kKeyOff, 0, 0, 0, 0};
  TestPlayer p(s);
  p.ticks(7);
  EXPECT_TRUE(p.channel(0).keyReleased);
  EXPECT_EQ(p.voiceOf(0).voiceVolume, 0);
}

TEST(Notes, KeyOffWithEnvelopeLeavesSustainAndFades) {
  xw::Song s = song(1, 8, 1, {0}, 6);
  xw::Instrument& ins = s.instruments[0];
  // The value holds at 48 while the key is down.
  ins.volumeEnvelope = {{{0, 64}, {2, 48}, {10, 0}}, true, true, false, 1, 0, 0};
  ins.fadeout = 1000;
  s.patterns[0].at(0, 0) = note(kC4);
  s.patterns[0].at(1, 0) = fx(20, 0);
  TestPlayer p(s);
  p.ticks(6);
  EXPECT_EQ(p.channel(0).volEnv.value, 48);
  EXPECT_EQ(p.channel(0).fadeVolume, 65536);
  p.ticks(3);
  EXPECT_TRUE(p.channel(0).keyReleased);
  EXPECT_EQ(p.channel(0).volEnv.value, 36);
  // After release, 36 is two steps of 6 down the line from (2, 48) to (10, 0); the fade-out takes
  // 2 x 1000 per tick over three ticks.
  EXPECT_EQ(p.channel(0).fadeVolume, 65536 - 3 * 2000);
}

TEST(Volume, SetVolumeHasNoUpperClamp) {
  xw::Song s = song(1, 8, 1, {0}, 6);
  // Effect 12 with 0x50 stores 80, above the usual 64.
  s.patterns[0].at(0, 0) = note(kC4, 12, 0x50);
  TestPlayer p(s);
  p.tick();
  EXPECT_EQ(p.channel(0).volume, 80);
  EXPECT_EQ(p.voiceOf(0).voiceVolume, 159);
}

TEST(Volume, VolumeColumnForms) {
  struct Case { std::uint8_t byte; std::int32_t volume; };
  // After one whole row of speed 6 from a sample volume of 64 (or 32 set first).
  for (const Case c : {Case{0x30, 32}, Case{0x65, 34}, Case{0x85, 59}, Case{0x10, 0}}) {
    xw::Song s = song(1, 8, 1, {0}, 6);
    // 0x30 sets 32, 0x85 takes 5 off once (59), 0x10 sets 0.
    s.patterns[0].at(0, 0) = note(kC4, 0, 0, c.byte);
    TestPlayer p(s);
    p.ticks(6);
    EXPECT_EQ(p.channel(0).volume, c.volume) << std::hex << int(c.byte);
  }
}

TEST(Volume, MultiRetriggerVolumeCodes) {
  // Starting from 32, one retrigger on tick 1 applies each code: 1 to 5 subtract 1, 2, 4, 8 and
  // 16, 6 gives two thirds (21), 7 halves, 9 to D add, E gives 3/2 (48), F doubles; 0 and 8 leave
  // 32.
  const std::int32_t want[16] = {32, 31, 30, 28, 24, 16, 21, 16, 32, 33, 34, 36, 40, 48, 48, 64};
  for (std::uint8_t code = 0; code < 16; ++code) {
    xw::Song s = song(1, 8, 1, {0}, 6);
    s.patterns[0].at(0, 0) = note(kC4, 27, static_cast<std::uint8_t>(code << 4 | 1), 0x30);
    TestPlayer p(s);
    p.ticks(2);
    EXPECT_EQ(p.channel(0).volume, want[code]) << int(code);
    // Each retrigger moves the channel from voice 0 to voice 32, so the old sound can ramp out on
    // its own voice.
    EXPECT_EQ(p.channel(0).voice, 32) << "retriggered on the twin voice";
  }
  xw::Song s = song(1, 8, 1, {0}, 6);
  s.patterns[0].at(0, 0) = note(kC4, 27, 0xF1, 0x38);  // 40 doubled: clamped to 64
  TestPlayer p(s);
  p.ticks(2);
  EXPECT_EQ(p.channel(0).volume, 64);
}

TEST(Volume, TremoloLeavesItsLastOffset) {
  xw::Song s = song(1, 8, 1, {0}, 6);
  // Tremolo with speed 4, depth 8 over a volume of 32 set by the volume column.
  s.patterns[0].at(0, 0) = note(kC4, 7, 0x48, 0x30);
  TestPlayer p(s);
  p.ticks(6);
  EXPECT_EQ(p.channel(0).volume, 32);
  EXPECT_EQ(p.channel(0).volumeDelta, 31);
  p.tick();
  // On the next row the last offset is folded in: 32 + 31 = 63.
  EXPECT_EQ(p.channel(0).volume, 63);
}

TEST(Pitch, PortamentoLimits) {
  xw::Song s = song(1, 8, 1, {0}, 6);
  // Parameter 0xFF slides 4 x 255 = 1020 period units on each tick after the first; the parameter
  // 0 on row 1 reuses it, for ten slides in twelve ticks.
  s.patterns[0].at(0, 0) = note(kC4, 1, 0xFF);
  s.patterns[0].at(1, 0) = fx(1, 0);
  TestPlayer up(s);
  up.ticks(12);
  // Ten slides up would take 4608 below zero; the period stops at 56 instead.
  EXPECT_EQ(up.channel(0).period, 56);

  s.patterns[0].at(0, 0) = note(kC4, 2, 0xFF);
  s.patterns[0].at(1, 0) = fx(2, 0);
  TestPlayer down(s);
  down.ticks(12);
  EXPECT_EQ(down.channel(0).period, 4608 + 10 * 1020);
}

TEST(Pitch, TonePortamentoSlidesWithoutRetrigger) {
  xw::Song s = song(1, 8, 1, {0}, 6);
  s.patterns[0].at(0, 0) = note(kC4);
  // Parameter 0x10 slides 4 x 16 = 64 units per tick toward C5's 3840, and the note starts no new
  // voice.
  s.patterns[0].at(1, 0) = note(kC5, 3, 0x10);
  s.patterns[0].at(2, 0) = fx(3, 0);
  s.patterns[0].at(3, 0) = fx(3, 0);
  TestPlayer p(s);
  p.ticks(6 + 3);
  // Three ticks into row 1 only ticks 1 and 2 have slid: 4608 - 128.
  EXPECT_EQ(p.channel(0).period, 4608 - 2 * 64);
  EXPECT_EQ(p.channel(0).voice, 0);
  p.ticks(20);
  EXPECT_EQ(p.channel(0).period, 3840);  // stops on the target
}

TEST(Pitch, LinearArpeggio) {
  xw::Song s = song(1, 8, 1, {0}, 6);
  // 0x47 cycles base, +4 semitones, +7 semitones, passed as 64 period units per semitone to
  // linearFrequency.
  s.patterns[0].at(0, 0) = note(kC4, 0, 0x47);
  TestPlayer p(s);
  std::vector<std::int32_t> rates;
  for (int i = 0; i < 4; ++i) {
    p.tick();
    rates.push_back(p.voiceOf(0).frequency);
  }
  EXPECT_EQ(rates, (std::vector<std::int32_t>{8363, linearFrequency(4608, 4 * 64),
                                              linearFrequency(4608, 7 * 64), 8363}));
  // A zero parameter on effect 0 leaves every tick at the base rate.
  xw::Song plain = song(1, 8, 1, {0}, 6);
  plain.patterns[0].at(0, 0) = note(kC4, 0, 0);
  TestPlayer q(plain);
  for (int i = 0; i < 6; ++i) {
    q.tick();
    EXPECT_EQ(q.voiceOf(0).frequency, 8363);
  }
}

TEST(Pitch, VibratoMovesThePeriodOffset) {
  xw::Song s = song(1, 8, 1, {0}, 6);
  s.patterns[0].at(0, 0) = note(kC4, 4, 0x8F);  // speed 8, depth 15
  TestPlayer p(s);
  p.ticks(2);  // tick 1 reads position 0, then moves to 8
  EXPECT_EQ(p.channel(0).periodDelta, 0);
  p.tick();    // position 8: amplitude 181, (181 x 15) / 32 = 84, down to 84
  EXPECT_EQ(p.channel(0).periodDelta, -84);
}

TEST(Pitch, AutoVibratoFromTheInstrument) {
  xw::Song s = song(1, 8, 1, {0}, 6);
  xw::Instrument& ins = s.instruments[0];
  ins.vibratoType = 1;  // square: +64 for positions below 128
  ins.vibratoDepth = 8;
  ins.vibratoRate = 64;
  s.patterns[0].at(0, 0) = note(kC4);
  // Depth 8 and rate 64 per tick; the position crosses 128 within the next two ticks, flipping the
  // sign.
  TestPlayer p(s);
  p.tick();
  EXPECT_EQ(p.channel(0).periodDelta, 8);  // 8 x 64 / 64
  p.ticks(2);
  EXPECT_EQ(p.channel(0).periodDelta, -8);
}

// An offset past the sample's end starts the new note silent (FastTracker 2): the old
// note ramps down on its voice, the channel's new voice plays nothing.
TEST(SampleOffset, PastTheLoopEndStartsTheNoteSilent) {
  xw::Song s = song(1, 8, 1, {0}, 6);
  s.instruments[0] = instrumentWith(flatSample(8000, 1024));
  s.patterns[0].at(0, 0) = note(kC4);
  // Effect 9 offsets by parameter x 256 frames, so 0x02 starts at 512 of 1024.
  s.patterns[0].at(1, 0) = note(kC4, 9, 0x02);  // offset 512: inside
  s.patterns[0].at(2, 0) = note(kC4, 9, 0x08);  // offset 2048: past the loop end
  TestPlayer p(s);
  p.tick();
  float scratch[2 * 500] = {};
  // Mixing 500 frames first carries the old voice away from 0, so the 512 read later can only come
  // from the offset.
  mixVoices(p.state->sequencer.voices, scratch, 500);
  EXPECT_GT(p.voiceOf(0).posInt, 0u);
  p.ticks(6);
  EXPECT_EQ(p.channel(0).voice, 32);
  EXPECT_EQ(p.voiceOf(0).posInt, 512u);
  mixVoices(p.state->sequencer.voices, scratch, 500);
  p.ticks(6);
  EXPECT_EQ(p.channel(0).voice, 0);  // a new note...
  EXPECT_EQ(p.voiceOf(0).voiceSample, nullptr);  // ...that is silent
  EXPECT_EQ(p.voice(32).targetGainFirst, 0);  // the old one ramps down
}

TEST(Instruments, OutOfRangeInstrumentPlaysTheBlankSample) {
  xw::Song s = song(1, 8, 1, {0}, 6);
  // E5x would change the sample's finetune; the blank sample must come out of it unchanged at 0.
  s.patterns[0].at(0, 0) = {kC4, 5, 0, 14, 0x57};  // instrument 5 of 1; E57 must not write it
  TestPlayer p(s);
  p.tick();
  EXPECT_EQ(p.voiceOf(0).voiceSample, &p.module->blankSample);
  EXPECT_EQ(p.module->blankSample.finetune, 0);
  p.render(1);
  EXPECT_EQ(p.voiceOf(0).voiceSample, nullptr);  // the mixer stops it at once
}

TEST(GlobalVolume, EffectsAndSlide) {
  xw::Song s = song(1, 8, 1, {0}, 6);
  // 0x50 asks for 80 and is held to 64; row 1 then slides down by 2.
  s.patterns[0].at(0, 0) = note(kC4, 16, 0x50);
  s.patterns[0].at(1, 0) = fx(17, 0x02);
  // The second argument sets the global volume to 20 before play, so the first check shows G
  // acting.
  TestPlayer p(s, 20);
  p.tick();
  EXPECT_EQ(p.module->globalVolume.load(), 64);  // at most 64
  // Twelve ticks in all cover rows 0 and 1; only ticks 1 to 5 of row 1 slide, five times 2.
  p.ticks(6 + 5);
  EXPECT_EQ(p.module->globalVolume.load(), 64 - 5 * 2);
}

}  // namespace
}  // namespace pilezo2::audio
