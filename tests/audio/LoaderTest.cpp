// What the loader reads, converts, rejects and clamps.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "tests/audio/Fixtures.h"

namespace pilezo2::audio {
namespace {

using namespace testing;

// Byte offsets in a file written by the XM writer.
constexpr std::size_t kFirstPatternOffset = 336;
// Bytes from the first pattern offset to a sample header's length field in a song without
// patterns: the instrument header the writer emits, after which each 40-byte sample header starts
// with its data length.
constexpr std::size_t kInstrumentHeaderBytes = 263;

std::vector<std::uint8_t> songBytes(const xw::Song& song) { return xw::buildXm(song); }

std::unique_ptr<XmModule> loadBytes(const std::vector<std::uint8_t>& bytes) {
  return loadModuleFromMemory(bytes);
}

// A song with no patterns and one instrument holding `sample`.
xw::Song sampleSong(const xw::Sample& sample) {
  // Without orders or patterns the instrument header starts at the first pattern offset, which the
  // byte offsets below rely on.
  xw::Song song;
  song.channelCount = 1;
  song.instruments.push_back(instrumentWith(sample));
  return song;
}

const XmSample& firstSample(const XmModule& m) { return *m.instruments.at(0).samples[0]; }

TEST(Loader, ReadsTheHeaderAndRecords) {
  xw::Song song = basicSong(4, 32);
  song.orders = {0, 0, 0};
  song.restartPosition = 2;
  song.speed = 5;
  song.bpm = 140;
  song.linear = false;
  song.patterns[0].at(3, 2) = {kC4, 1, 0x30, 0x0F, 0x07};
  xw::Instrument& ins = song.instruments[0];
  ins.fadeout = 300;
  ins.vibratoType = 1;
  ins.vibratoSweep = 2;
  ins.vibratoDepth = 3;
  ins.vibratoRate = 4;
  ins.keyMap[50] = 1;
  ins.volumeEnvelope = {{{0, 64}, {10, 0}}, true, true, false, 1, 0, 0};
  xw::Sample& s = ins.samples[0];
  s.finetune = -16;
  s.relativeNote = 12;
  s.panning = 40;
  s.volume = 50;
  const auto m = loadSong(song);
  ASSERT_NE(m, nullptr);
  // Three orders of the same pattern give song length 3 while only one pattern is stored and used.
  EXPECT_EQ(m->songLength, 3);
  EXPECT_EQ(m->restartPosition, 2);
  EXPECT_EQ(m->channelCount, 4);
  EXPECT_EQ(m->defaultSpeed, 5);
  EXPECT_EQ(m->defaultBpm, 140);
  EXPECT_FALSE(m->linearPeriods());
  EXPECT_EQ(m->patternsUsed, 1u);
  EXPECT_EQ(m->patternSlots, 1u);
  // Cells are stored row by row: row 3, channel 2 of a 4-channel pattern is cell 3 × 4 + 2 = 14.
  const PatternCell& c = m->patterns[0].cells[3 * 4 + 2];
  EXPECT_EQ(c.note, kC4);
  EXPECT_EQ(c.instrument, 1);
  EXPECT_EQ(c.volumeByte, 0x30);
  EXPECT_EQ(c.effect, 0x0F);
  EXPECT_EQ(c.param, 0x07);
  const XmInstrument& i = m->instruments[0];
  EXPECT_EQ(i.fadeout, 600);  // stored doubled
  EXPECT_EQ(i.vibratoType, 1);
  EXPECT_EQ(i.vibratoRate, 4);
  EXPECT_EQ(i.keyMap[50], 1);
  EXPECT_EQ(i.volumePoints, 2);
  EXPECT_EQ(i.volumeType, EnvelopeOn | EnvelopeSustain);
  EXPECT_EQ(i.volumeEnvelope[1].x, 10);
  // No panning envelope was set, so its type stays 0.
  EXPECT_EQ(i.panningType, 0);
  const XmSample& smp = firstSample(*m);
  EXPECT_EQ(smp.finetune, -16);
  EXPECT_EQ(smp.relativeNote, 12);
  EXPECT_EQ(smp.panning, 40u);
  EXPECT_EQ(smp.volume, 50);
  EXPECT_EQ(smp.bits, 16);
  EXPECT_EQ(smp.loopMode, LoopForward);
  EXPECT_EQ(smp.length, 256u);
  // Slots the instrument lacks point at the module's one blank sample, so every key map entry
  // leads to a sample.
  for (int slot = 1; slot < 16; ++slot) EXPECT_EQ(i.samples[slot], &m->blankSample);
}

TEST(Loader, SignatureMustMatchAllSeventeenBytes) {
  std::vector<std::uint8_t> bytes = songBytes(basicSong());
  ASSERT_NE(loadBytes(bytes), nullptr);
  bytes[16] = '_';  // "Extended Module:_"
  EXPECT_EQ(loadBytes(bytes), nullptr);
  EXPECT_EQ(loadBytes({}), nullptr);
}

TEST(Loader, MissingFileGivesNone) {
  EXPECT_EQ(loadModule("/nonexistent/pilezo2/none.xm"), nullptr);
  // A null path gives no module instead of being opened.
  EXPECT_EQ(loadModule(nullptr), nullptr);
}

TEST(Loader, ReadsFromAFile) {
  const auto path = std::filesystem::temp_directory_path() / "pilezo2_loader_test.xm";
  ASSERT_TRUE(xw::writeXmFile(basicSong(2), path.string()));
  const auto m = loadModule(path.string().c_str());
  // Removed before the assertions so the temporary file is gone even when loading failed.
  std::filesystem::remove(path);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->channelCount, 2);
  EXPECT_EQ(firstSample(*m).length, 256u);
}

TEST(Loader, OrdersPastThePatternCountGetEmptyPatterns) {
  xw::Song song = basicSong(2, 16);
  song.orders = {0, 3};
  const auto m = loadSong(song);
  ASSERT_NE(m, nullptr);
  // Order 3 names a pattern the file lacks; patterns 1 to 3 are made as empty 64-row patterns of
  // the song's 2 channels, 128 cells each.
  EXPECT_EQ(m->patternsUsed, 4u);
  EXPECT_EQ(m->patternSlots, 4u);
  for (int p = 1; p < 4; ++p) {
    EXPECT_EQ(m->patterns[p].rowCount, 64u);
    EXPECT_EQ(m->patterns[p].cells.size(), 128u);
  }
}

TEST(Loader, PackedSizeZeroGivesEmptyCellsAndExtraPackedBytesAreNotSkipped) {
  xw::Song song = basicSong(2, 8);
  song.patterns.emplace_back(8, 2);  // pattern 1 stays empty: written with packed size 0
  song.patterns.emplace_back(8, 2);
  song.patterns[0].at(0, 0) = {kC4, 1, 0, 0, 0};
  song.patterns[2].at(7, 1) = {kC4 + 1, 1, 0x40, 0x0A, 0x01};
  std::vector<std::uint8_t> bytes = songBytes(song);
  // Claim 3 more packed bytes for pattern 0 than its cells use: the reader follows the cells.
  bytes[kFirstPatternOffset + 7] = static_cast<std::uint8_t>(bytes[kFirstPatternOffset + 7] + 3);
  const auto m = loadBytes(bytes);
  ASSERT_NE(m, nullptr);
  // OR-ing the fields gives 0 only when note, instrument and effect are all 0 in every cell.
  for (const PatternCell& c : m->patterns[1].cells) EXPECT_EQ(c.note | c.instrument | c.effect, 0);
  EXPECT_EQ(m->patterns[1].rowCount, 8u);
  EXPECT_EQ(m->patterns[0].cells[0].note, kC4);
  // Pattern 2 reads right only if pattern 0's cells, not its claimed packed size, decided where
  // the following pattern header was read.
  EXPECT_EQ(m->patterns[2].cells[7 * 2 + 1].note, kC4 + 1);
  EXPECT_EQ(m->patterns[2].cells[7 * 2 + 1].param, 1);
}

TEST(Loader, CellValuesOutsideTheirRanges) {
  xw::Song song = basicSong(4, 4);
  song.patterns[0].at(0, 0) = {97, 0, 0, 0, 0};
  song.patterns[0].at(0, 1) = {kC4, 200, 0, 0, 0};
  song.patterns[0].at(0, 2) = {98, 128, 0, 0, 0};
  song.patterns[0].at(0, 3) = {96, 129, 0, 0, 0};
  const auto m = loadSong(song);
  ASSERT_NE(m, nullptr);
  // Notes run 1 to 96 with 97 as key off and anything higher read as no note; instrument numbers
  // above 128 become 0 while 128 itself is kept.
  const PatternCell* row = m->patterns[0].cells.data();
  EXPECT_EQ(row[0].note, kKeyOffNote);
  EXPECT_EQ(row[1].instrument, 0);
  EXPECT_EQ(row[2].note, 0);  // beyond the key map: no note
  EXPECT_EQ(row[2].instrument, 128);
  EXPECT_EQ(row[3].note, 96);
  EXPECT_EQ(row[3].instrument, 0);
}

TEST(Loader, InstrumentWithoutSamplesUsesTheBlankSample) {
  xw::Song song = basicSong();
  song.instruments.emplace_back();  // no samples
  auto m = loadSong(song);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->instruments[1].sampleCount, 0u);
  for (XmSample* s : m->instruments[1].samples) EXPECT_EQ(s, &m->blankSample);
}

// Samples past the 16 slots no key can reach: their headers and data are passed over and
// everything after them (the instrument's own samples, the next instrument) loads intact.
class LoaderExtraSamples : public ::testing::TestWithParam<int> {};

TEST_P(LoaderExtraSamples, AreSkippedAndTheRestLoads) {
  xw::Song song = basicSong();
  std::vector<xw::Sample>& samples = song.instruments[0].samples;
  samples.clear();
  for (int i = 0; i < GetParam(); ++i) {
    // The level passed here is replaced two lines down; multiples of 256 survive an 8-bit sample,
    // which keeps only the high byte.
    xw::Sample s = flatSample(static_cast<std::int16_t>(100 * (i + 1)), 4 + static_cast<std::uint32_t>(i));
    // Widths alternate so the passed-over data holds both 8- and 16-bit samples, whose byte
    // lengths differ for the same count.
    s.bits = i % 2 == 0 ? 16 : 8;
    s.pcm.assign(s.pcm.size(), static_cast<std::int16_t>(256 * (i + 1)));
    samples.push_back(s);
  }
  xw::Sample after;
  after.pcm = {1000, -2000, 3000};
  song.instruments.push_back(instrumentWith(after));
  const auto m = loadSong(song);
  ASSERT_NE(m, nullptr);
  const XmInstrument& ins = m->instruments[0];
  // Of 17 or 20 samples only 16 are kept; slot 15 is sample i = 15, with 4 + 15 = 19 values of
  // level 256 × 16.
  EXPECT_EQ(ins.sampleCount, 16u);
  EXPECT_EQ(ins.samples[15]->length, 19u);
  EXPECT_EQ(ins.samples[15]->data[0], 256 * 16);
  // The next instrument's exact values show the extra samples' headers and data were consumed byte
  // for byte.
  const XmSample& next = *m->instruments[1].samples[0];
  ASSERT_EQ(next.length, 3u);
  EXPECT_EQ(next.data[0], 1000);
  EXPECT_EQ(next.data[1], -2000);
  EXPECT_EQ(next.data[2], 3000);
}

INSTANTIATE_TEST_SUITE_P(Counts, LoaderExtraSamples, ::testing::Values(17, 20));

// ModPlug's 4-bit ADPCM: table {0..7, -8..-1}; nibbles 1, 2, 3, F, 8 (low nibble first)
// add 1, 2, 3, -1, -8 to a running 8-bit value: 1, 3, 6, 5, -3, widened to the high byte.
TEST(Loader, DecodesAdpcmSamples) {
  xw::Sample s;
  s.bits = 8;
  // The reserved byte 0xAD marks the sample as 4-bit ADPCM: a 16-byte table ahead of the packed
  // nibbles.
  s.reserved = 0xAD;
  // Five values need the 16 table bytes and 3 packed bytes, the last nibble unused.
  s.declaredLength = 5;
  std::vector<std::uint8_t> raw;
  for (int i = 0; i < 16; ++i) raw.push_back(static_cast<std::uint8_t>(i < 8 ? i : i - 16));
  // Low nibble first: 0x21 gives 1 then 2, 0xF3 gives 3 then F, 0x08 gives 8 and an unused 0.
  for (std::uint8_t b : {0x21, 0xF3, 0x08}) raw.push_back(b);
  s.rawData = raw;
  xw::Song song = sampleSong(s);
  xw::Sample after;
  after.pcm = {4242};
  song.instruments.push_back(instrumentWith(after));
  const auto m = loadSong(song);
  ASSERT_NE(m, nullptr);
  const XmSample& smp = firstSample(*m);
  ASSERT_EQ(smp.length, 5u);
  const std::vector<std::int16_t> expected = {256, 768, 1536, 1280, -768};
  EXPECT_EQ(std::vector<std::int16_t>(smp.data.begin(), smp.data.begin() + 5), expected);
  EXPECT_EQ(m->instruments[1].samples[0]->data[0], 4242);  // 16 + 3 bytes were taken, no more
}

TEST(Loader, AdpcmCutShortKeepsWhatTheFileHolds) {
  xw::Sample s;
  s.bits = 8;
  s.reserved = 0xAD;
  s.declaredLength = 1000;  // 16 + 500 bytes claimed, 16 + 2 present
  std::vector<std::uint8_t> raw(16, 1);
  raw.push_back(0x11);
  raw.push_back(0x11);
  s.rawData = raw;
  const auto m = loadSong(sampleSong(s));
  ASSERT_NE(m, nullptr);
  const XmSample& smp = firstSample(*m);
  // The two bytes hold four nibbles; with every table entry 1 each adds 1, giving 1, 2, 3, 4 and 4
  // × 256 at index 3.
  EXPECT_EQ(smp.length, 4u);
  EXPECT_EQ(smp.data[3], 4 * 256);
}

TEST(Loader, PatternDataStartsAfterTheHeaderLengthGiven) {
  xw::Song song = basicSong(2, 4);
  song.patterns.emplace_back(4, 2);
  song.orders = {0, 1};
  // Pattern headers are otherwise 9 bytes (olderLayout steps 9 past each), so the loader must step
  // over 2 extra bytes by the declared length before the cells.
  song.patterns[0].headerLength = 11;
  song.patterns[0].at(0, 0) = {kC4, 1, 0x20, 0x0C, 0x10};
  song.patterns[1].at(3, 1) = {kC4 + 3, 1, 0, 0, 0};
  const auto m = loadSong(song);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->patterns[0].cells[0].note, kC4);
  EXPECT_EQ(m->patterns[0].cells[0].param, 0x10);
  // Pattern 1 and the sample after the patterns still read right, so the longer header shifted
  // nothing.
  EXPECT_EQ(m->patterns[1].cells[3 * 2 + 1].note, kC4 + 3);
  EXPECT_EQ(m->instruments[0].samples[0]->length, 256u);
}

// An instrument header shorter than its fields: what lies past it reads as 0, and the
// sample headers start where the declared size ends.
struct ShortHeader {
  const char* name;
  // Declared instrument header size; 29 ends right after the sample count, which olderLayout reads
  // at offset 27.
  int size;
  // Whether the key map lies wholly inside that size.
  bool keyMapKept;
  // Whether the volume envelope lies wholly inside that size.
  bool envelopeKept;
};

class LoaderShortInstrumentHeader : public ::testing::TestWithParam<ShortHeader> {};

TEST_P(LoaderShortInstrumentHeader, FieldsPastTheSizeAreZero) {
  xw::Song song = basicSong();
  xw::Instrument& ins = song.instruments[0];
  ins.keyMap.fill(1);
  // A second sample of 8 values at -3000 shows the second sample header is found at the right
  // place too.
  ins.samples.push_back(flatSample(-3000, 8));
  ins.volumeEnvelope = {{{0, 64}, {10, 0}}, true, false, false, 0, 0, 0};
  ins.fadeout = 99;
  ins.headerSize = GetParam().size;
  const auto m = loadSong(song);
  ASSERT_NE(m, nullptr);
  const XmInstrument& got = m->instruments[0];
  ASSERT_EQ(got.sampleCount, 2u);
  EXPECT_EQ(got.keyMap[40], GetParam().keyMapKept ? 1 : 0);
  EXPECT_EQ(got.volumePoints, GetParam().envelopeKept ? 2 : 0);
  // The fadeout lies past every size tested, so it reads 0 although 99 was written.
  EXPECT_EQ(got.fadeout, 0);
  EXPECT_EQ(got.samples[0]->length, 256u);
  EXPECT_EQ(got.samples[1]->length, 8u);
  // Both sample headers start where the declared size ends, so their lengths and sample 1's last
  // value come through.
  EXPECT_EQ(got.samples[1]->data[7], -3000);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LoaderShortInstrumentHeader,
                         ::testing::Values(ShortHeader{"UpToTheSampleCount", 29, false, false},
                                           ShortHeader{"UpToTheKeyMap", 129, true, false},
                                           ShortHeader{"UpToTheVibrato", 239, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Loader, FileCutInsideThePatternsStillLoads) {
  xw::Song song = basicSong(2, 8);
  song.patterns.emplace_back(8, 2);
  song.patterns[0].at(0, 0) = {kC4, 1, 0, 0, 0};
  std::vector<std::uint8_t> bytes = songBytes(song);
  // Keeps pattern 0's 9-byte header and 11 bytes of its cells; pattern 1, entirely missing,
  // becomes an empty 64-row pattern.
  bytes.resize(kFirstPatternOffset + 20);  // pattern 0 partly, pattern 1 not at all
  const auto m = loadBytes(bytes);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->patterns[0].cells[0].note, kC4);
  EXPECT_EQ(m->patterns[1].rowCount, 64u);
  auto state = std::make_unique<PlaybackState>();
  preparePlayback(*state, *m, 64);
  // Mixing ten blocks of the partly loaded module must finish; no values are checked.
  for (int b = 0; b < 10; ++b) mixBlock(*state);
}

TEST(Loader, EightBitDeltasAreWidened) {
  xw::Sample s;
  s.bits = 8;
  s.pcm = {256, 512, 768};  // deltas 1, 1, 1 in the file
  const auto m = loadSong(sampleSong(s));
  ASSERT_NE(m, nullptr);
  const XmSample& smp = firstSample(*m);
  ASSERT_EQ(smp.length, 3u);
  EXPECT_EQ(smp.data[0], 256);
  EXPECT_EQ(smp.data[1], 512);
  EXPECT_EQ(smp.data[2], 768);
  // The data holds 8 values past the sample's end for interpolation; without a loop they are 0.
  EXPECT_EQ(smp.data.size(), 3u + 8u);
  EXPECT_EQ(smp.data[3], 0);  // no loop: the value after the end stays 0
}

TEST(Loader, SixteenBitDeltasWrapAround) {
  xw::Sample s;
  s.rawData = std::vector<std::uint8_t>{0xFF, 0x7F, 0x01, 0x00};  // deltas 0x7FFF, 1
  const auto m = loadSong(sampleSong(s));
  ASSERT_NE(m, nullptr);
  const XmSample& smp = firstSample(*m);
  ASSERT_EQ(smp.length, 2u);
  // The running sum wraps in 16 bits: 32767 + 1 gives -32768.
  EXPECT_EQ(smp.data[0], 32767);
  EXPECT_EQ(smp.data[1], -32768);
}

TEST(Loader, OddByteLengthOfSixteenBitData) {
  xw::Sample s;
  s.rawData = std::vector<std::uint8_t>{1, 0, 2, 0, 3};
  const auto m = loadSong(sampleSong(s));
  ASSERT_NE(m, nullptr);
  // Five bytes of 16-bit data hold two whole values; the odd last byte is dropped.
  EXPECT_EQ(firstSample(*m).length, 2u);
}

TEST(Loader, LoopsAreShapedAndPreparedForInterpolation) {
  struct Case {
    xw::Loop loop;
    std::uint32_t start, length;
    std::uint8_t mode;
    std::uint32_t wantStart, wantLength;
  };
  const Case cases[] = {
      {xw::Loop::Forward, 3, 0, LoopNone, 0, 10},       // loop flag, loop length 0
      {xw::Loop::None, 3, 4, LoopNone, 0, 10},          // no loop: the whole sample
      {xw::Loop::Forward, 2, 5, LoopForward, 2, 5},
      {xw::Loop::PingPong, 2, 5, LoopPingPong, 2, 5},
      {xw::Loop::Forward, 6, 100, LoopForward, 6, 4},   // loop end past the sample: clamped
      {xw::Loop::Forward, 50, 10, LoopNone, 0, 10},     // loop start past the sample
  };
  for (const Case& c : cases) {
    xw::Sample s;
    for (int i = 0; i < 10; ++i) s.pcm.push_back(static_cast<std::int16_t>(100 * (i + 1)));
    s.loop = c.loop;
    s.loopStart = c.start;
    s.loopLength = c.length;
    const auto m = loadSong(sampleSong(s));
    ASSERT_NE(m, nullptr);
    const XmSample& smp = firstSample(*m);
    EXPECT_EQ(smp.loopMode, c.mode) << c.start << "+" << c.length;
    EXPECT_EQ(smp.loopStart, c.wantStart);
    EXPECT_EQ(smp.loopLength, c.wantLength);
    const std::uint32_t end = smp.loopEnd();
    // The value just past the loop end is what interpolation meets next: the loop start's value
    // for a forward loop, the last loop value for ping-pong, 0 with no loop.
    const std::int16_t after = smp.loopMode == LoopForward    ? smp.data[smp.loopStart]
                               : smp.loopMode == LoopPingPong ? smp.data[end - 1]
                                                              : 0;
    EXPECT_EQ(smp.data[end], after);
  }
}

TEST(Loader, RefusesWhatItsTablesCannotHold) {
  struct Case {
    const char* what;
    void (*change)(xw::Song&);
  };
  const Case cases[] = {
      {"33 channels", [](xw::Song& s) { s.channelCount = 33; s.patterns[0] = xw::Pattern(4, 33); }},
      {"song length 257", [](xw::Song& s) { s.declaredSongLength = 257; }},
      {"pattern of 0 rows", [](xw::Song& s) { s.patterns[0] = xw::Pattern(0, 1); }},
      {"pattern of 257 rows", [](xw::Song& s) { s.patterns[0] = xw::Pattern(257, 1); }},
      {"129 instruments", [](xw::Song& s) { s.instruments.resize(129); }},
  };
  for (const Case& c : cases) {
    xw::Song song = basicSong(1, 4);
    c.change(song);
    EXPECT_EQ(loadSong(song), nullptr) << c.what;
  }
  // Each limit itself still loads: 32 channels, 256 rows, 128 instruments and 256 orders.
  xw::Song edge = basicSong(32, 256);
  edge.instruments.resize(128);
  edge.orders.assign(256, 0);
  EXPECT_NE(loadSong(edge), nullptr);
}

TEST(Loader, ClampsEnvelopesAndRestart) {
  xw::Song song = basicSong();
  song.orders = {0, 0};
  song.restartPosition = 2;  // past the song
  xw::Envelope& env = song.instruments[0].volumeEnvelope;
  for (int i = 0; i < 12; ++i) env.points.push_back({static_cast<std::uint16_t>(i * 4), 32});
  // Twelve points are stored while 20 are declared; 12 are kept, and sustain and loop indices past
  // the last point are clamped to 11.
  env.declaredPoints = 20;
  env.on = env.sustainOn = env.loopOn = true;
  env.sustain = 15;
  env.loopStart = 12;
  env.loopEnd = 200;
  song.instruments[0].panningEnvelope = {{{0, 32}}, true, false, false, 0, 0, 0};
  const auto m = loadSong(song);
  ASSERT_NE(m, nullptr);
  // Restart 2 equals the song length of 2, so it falls back to 0.
  EXPECT_EQ(m->restartPosition, 0);
  const XmInstrument& ins = m->instruments[0];
  EXPECT_EQ(ins.volumePoints, 12);
  EXPECT_EQ(ins.volumeSustain, 11);
  EXPECT_EQ(ins.volumeLoopStart, 11);
  EXPECT_EQ(ins.volumeLoopEnd, 11);
  EXPECT_EQ(ins.panningType, 0);  // fewer than 2 points: off
}

TEST(Loader, NeverAllocatesMoreThanTheFileHolds) {
  xw::Sample s;
  s.pcm = {1000, 2000, 3000, 4000};
  s.loop = xw::Loop::Forward;
  s.loopStart = 0;
  s.loopLength = 4;
  std::vector<std::uint8_t> bytes = songBytes(sampleSong(s));
  // The sample header's first field, its byte length, sits right after the one instrument header.
  const std::size_t lengthField = kFirstPatternOffset + kInstrumentHeaderBytes;
  for (int i = 0; i < 4; ++i) bytes[lengthField + i] = 0xFF;  // claims 4 GB of 16-bit data
  const auto m = loadBytes(bytes);
  ASSERT_NE(m, nullptr);
  const XmSample& smp = firstSample(*m);
  // Four 0xFF bytes claim 0xFFFFFFFF bytes; the length is cut to the 8 bytes left, 4 values, and
  // the loop to fit inside it.
  EXPECT_EQ(smp.length, 4u);  // the 8 bytes the file holds
  EXPECT_EQ(smp.data[3], 4000);
  EXPECT_LE(smp.loopEnd(), smp.length);
}

std::uint32_t readLe(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  // Reads `bytes` little-endian bytes at `at`, shifting them in from the highest byte down.
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<std::size_t>(i)];
  return v;
}

// Rewrites a 1.04 file in FastTracker 2's older 1.02 layout: instrument and sample headers
// first, then the patterns with one-byte row counts (minus 1), then all sample data.
std::vector<std::uint8_t> olderLayout(const std::vector<std::uint8_t>& current, int patterns, int instruments) {
  std::vector<std::uint8_t> out(current.begin(), current.begin() + kFirstPatternOffset);
  // Bytes 58 and 59 hold the version, little-endian, set to 0x0102.
  out[58] = 0x02;
  out[59] = 0x01;
  std::vector<std::uint8_t> patternBytes, instrumentBytes, sampleData;
  std::size_t at = kFirstPatternOffset;
  for (int p = 0; p < patterns; ++p) {
    const std::uint32_t rows = readLe(current, at + 5, 2);
    const std::uint32_t size = readLe(current, at + 7, 2);
    // The older pattern header is 8 bytes: its length 8, zeros, the row count minus 1 in one byte,
    // then the packed size copied from the newer header.
    const std::uint8_t header[8] = {8, 0, 0, 0, 0, static_cast<std::uint8_t>(rows - 1), current[at + 7], current[at + 8]};
    patternBytes.insert(patternBytes.end(), header, header + 8);
    patternBytes.insert(patternBytes.end(), current.begin() + at + 9, current.begin() + at + 9 + size);
    // A newer pattern header is 9 bytes, followed by `size` packed bytes.
    at += 9 + size;
  }
  for (int i = 0; i < instruments; ++i) {
    const std::uint32_t headerSize = readLe(current, at, 4);
    const std::uint32_t count = readLe(current, at + 27, 2);
    // Instrument header plus 40 bytes for each sample header; the data of all its samples follows.
    const std::size_t headersEnd = at + headerSize + 40 * count;
    std::size_t dataBytes = 0;
    // Each sample header starts with its data length in bytes; their sum is the instrument's data
    // size.
    for (std::uint32_t n = 0; n < count; ++n) dataBytes += readLe(current, at + headerSize + 40 * n, 4);
    instrumentBytes.insert(instrumentBytes.end(), current.begin() + at, current.begin() + headersEnd);
    sampleData.insert(sampleData.end(), current.begin() + headersEnd, current.begin() + headersEnd + dataBytes);
    at = headersEnd + dataBytes;
  }
  // Written in the older order: all instrument headers, then all patterns, then all sample data.
  for (const auto* part : {&instrumentBytes, &patternBytes, &sampleData}) out.insert(out.end(), part->begin(), part->end());
  return out;
}

TEST(Loader, ReadsTheOlderFastTrackerLayout) {
  xw::Song song = basicSong(3, 20);
  song.patterns.emplace_back(64, 3);
  song.patterns[1].at(63, 2) = {kC4 + 2, 2, 0x20, 0x0C, 0x30};
  xw::Sample eight;
  eight.bits = 8;
  eight.pcm = {256, 512, 768, -256};
  song.instruments.push_back(instrumentWith(eight));
  song.orders = {0, 1};
  const auto current = loadSong(song);
  const auto older = loadBytes(olderLayout(songBytes(song), 2, 2));
  ASSERT_NE(current, nullptr);
  ASSERT_NE(older, nullptr);
  // Row counts stored minus 1 read back as 20 and 64.
  EXPECT_EQ(older->patterns[0].rowCount, 20u);
  EXPECT_EQ(older->patterns[1].rowCount, 64u);
  EXPECT_EQ(older->patterns[1].cells[63 * 3 + 2].note, kC4 + 2);
  EXPECT_EQ(older->patterns[1].cells[63 * 3 + 2].param, 0x30);
  // Both layouts must give the same sample lengths, data and loop modes, the 8-bit instrument
  // included.
  for (int i = 0; i < 2; ++i) {
    const XmSample& a = *current->instruments[i].samples[0];
    const XmSample& b = *older->instruments[i].samples[0];
    EXPECT_EQ(a.length, b.length);
    EXPECT_EQ(a.data, b.data);
    EXPECT_EQ(a.loopMode, b.loopMode);
  }
}

TEST(Loader, TruncatedFileKeepsWhatItRead) {
  std::vector<std::uint8_t> bytes = songBytes(basicSong());
  // Cutting 100 bytes lands inside the 512 data bytes of the 256-value 16-bit sample, so at most
  // that many values load.
  bytes.resize(bytes.size() - 100);
  const auto m = loadBytes(bytes);
  ASSERT_NE(m, nullptr);
  EXPECT_LE(firstSample(*m).length, 256u);
}

}  // namespace
}  // namespace pilezo2::audio
