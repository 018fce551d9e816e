// The stated numbers of the tempo, period, frequency and wave tables.
#include <gtest/gtest.h>

#include "audio/player/Periods.h"
#include "audio/player/Sequencer.h"
#include "audio/player/Waveforms.h"

namespace pilezo2::audio {
namespace {

// A tick is 110,250 / bpm frames (2.5 / bpm s) in integers, as FastTracker 2 and the
// reference players time it: 882 at 125 BPM, and no frame lost at the tempos that
// divide 110,250 (the single-precision formula gave 881, 3149 and 1049 below).
TEST(Tempo, FramesPerTickAsTheTrackerCountsThem) {
  struct Case { std::uint32_t bpm, frames; };
  for (const Case c : {Case{125, 882}, Case{64, 1722}, Case{255, 432}, Case{32, 3445}, Case{35, 3150},
                       Case{105, 1050}, Case{132, 835}}) {
    XmModule m;
    setBpm(m, c.bpm);
    EXPECT_EQ(m.bpm, c.bpm);
    EXPECT_EQ(m.samplesPerTick, c.frames) << c.bpm;
  }
}

TEST(Tempo, ZeroTempoStillGivesTicksOfAtLeastOneFrame) {
  XmModule m;
  setBpm(m, 0);
  EXPECT_GT(m.samplesPerTick, 0u);
}

TEST(Periods, AmigaBasePeriods) {
  EXPECT_EQ(amigaBasePeriod(48), 1712);
  EXPECT_EQ(amigaBasePeriod(49), 1615);
  EXPECT_EQ(amigaBasePeriod(60), 856);
  EXPECT_EQ(amigaBasePeriod(0), 27392);  // 13.375 x 2^11
}

TEST(Periods, AmigaFinetuneInterpolatesTowardTheNeighbourNote) {
  EXPECT_EQ(amigaPeriod(48, 0), 1712);
  // Positive finetune moves toward P(49): 1712 + (1712 - 1615) x 64 / -128.
  EXPECT_EQ(amigaPeriod(48, 64), 1712 - 48);
  // Negative finetune moves toward P(47).
  const std::int32_t p47 = amigaBasePeriod(47);
  EXPECT_EQ(amigaPeriod(48, -64), 1712 + (1712 - p47) * 64 / -128);
  EXPECT_EQ(amigaPeriod(0, -64), 27392 + (27392 - amigaBasePeriod(1)) * -64 / -128);
}

TEST(Periods, LinearFormula) {
  struct Case { std::uint8_t note; std::int8_t finetune; std::int32_t period; };
  for (const Case c : {Case{48, 0, 4608}, Case{0, 0, 7680}, Case{49, 0, 4544}, Case{48, 7, 4605},
                       Case{48, -3, 4609}, Case{48, -128, 4672}}) {
    EXPECT_EQ(linearPeriod(c.note, c.finetune), c.period) << int(c.note) << " " << int(c.finetune);
  }
}

TEST(Periods, Frequencies) {
  EXPECT_EQ(linearFrequency(4608, 0), 8363);
  EXPECT_EQ(linearFrequency(4608 - 768, 0), 16726);
  EXPECT_EQ(linearFrequency(4608, 768), 16726);  // the offset raises the pitch in this table
  EXPECT_EQ(amigaFrequency(1712, 0), 14317056 / 1712);
  EXPECT_EQ(amigaFrequency(1712, -856), 14317056 / 856);
}

TEST(Waves, VibratoSineRampAndSquare) {
  EXPECT_EQ(vibratoAmplitude(0, 16), 255);
  EXPECT_EQ(vibratoAmplitude(0, 1), 25);
  EXPECT_EQ(vibratoAmplitude(0, 8), 181);
  EXPECT_EQ(vibratoAmplitude(0, 0), 0);
  EXPECT_EQ(vibratoAmplitude(0, -16), 255);
  EXPECT_EQ(vibratoAmplitude(1, -32), 255);
  EXPECT_EQ(vibratoAmplitude(1, -1), 7);
  EXPECT_EQ(vibratoAmplitude(1, 31), 248);
  EXPECT_EQ(vibratoAmplitude(2, 5), 255);
  EXPECT_EQ(vibratoAmplitude(3, -5), 255);
}

// FastTracker 2's tremolo: wave 3 is a square like wave 2 (a module using E73 pulses, it
// does not swell), and the ramp's direction follows the vibrato position.
TEST(Waves, TremoloAsFastTrackerComputesIt) {
  EXPECT_EQ(tremoloAmplitude(0, 16, 0), 255);
  EXPECT_EQ(tremoloAmplitude(0, 1, 0), 25);
  EXPECT_EQ(tremoloAmplitude(3, 16, 0), 255);
  EXPECT_EQ(tremoloAmplitude(3, 1, 0), 255);
  EXPECT_EQ(tremoloAmplitude(2, -7, 0), 255);
  EXPECT_EQ(tremoloAmplitude(1, 3, 0), 24);
  EXPECT_EQ(tremoloAmplitude(1, -32, 0), 0);
  EXPECT_EQ(tremoloAmplitude(1, -1, 0), 248);
  EXPECT_EQ(tremoloAmplitude(1, 3, -1), 231);
}

TEST(Waves, AutoVibrato) {
  EXPECT_EQ(autoVibratoAmplitude(0, 64), 63);
  EXPECT_EQ(autoVibratoAmplitude(0, 192), -63);
  EXPECT_EQ(autoVibratoAmplitude(0, 0), 0);
  EXPECT_EQ(autoVibratoAmplitude(1, 127), 64);
  EXPECT_EQ(autoVibratoAmplitude(1, 128), -64);
  EXPECT_EQ(autoVibratoAmplitude(2, 0), 0);
  EXPECT_EQ(autoVibratoAmplitude(2, 64), -32);
  EXPECT_EQ(autoVibratoAmplitude(3, 0), 0);
  EXPECT_EQ(autoVibratoAmplitude(3, 64), 32);
  EXPECT_EQ(autoVibratoAmplitude(4, 64), 0);
}

}  // namespace
}  // namespace pilezo2::audio
