#pragma once
// The records of a loaded XM module. The loader fills the file-derived fields; the
// playback fields at the end of XmModule are driven by the sequencer and the mixer.
#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace pilezo2::audio {

// Limits beyond which a module is refused or clamped, so no table is ever indexed
// outside its size whatever the file says.
constexpr int kMaxChannels = 32;        // the channel table has 32 entries
constexpr int kMaxSongLength = 256;     // the order table has 256 entries
constexpr int kMaxPatterns = 256;
constexpr int kMaxPatternRows = 256;
constexpr int kMaxInstruments = 128;
constexpr int kMaxSamplesPerInstrument = 16;  // slots a key map can reach; more are skipped
constexpr int kEnvelopePoints = 12;
constexpr int kKeyMapNotes = 96;
constexpr std::uint8_t kKeyOffNote = 0xFF;  // stored for the file's note 97
// Values readable past a sample's end, so interpolation never needs a bounds check.
constexpr int kSampleGuardValues = 8;

enum LoopMode : std::uint8_t { LoopNone = 1, LoopForward = 2, LoopPingPong = 4 };

struct PatternCell {
  std::uint8_t note = 0;        // 0 none, 1..96 (1 is C-0), kKeyOffNote
  std::uint8_t instrument = 0;  // 0 none, 1..128
  std::uint8_t volumeByte = 0;
  std::uint8_t effect = 0;
  std::uint8_t param = 0;
};

struct XmPattern {
  std::uint32_t rowCount = 0;
  std::vector<PatternCell> cells;  // rowCount x channelCount, row by row
};

struct XmSample {
  std::vector<std::int16_t> data;  // length + kSampleGuardValues values; empty when length is 0
  std::uint32_t length = 0;
  std::uint32_t loopStart = 0;
  std::uint32_t loopLength = 0;
  std::uint8_t volume = 0;
  std::int8_t finetune = 0;
  std::uint32_t panning = 0;
  std::uint8_t bits = 0;
  std::uint8_t loopMode = 0;       // LoopMode; 0 only for the blank sample
  std::int8_t relativeNote = 0;

  std::uint32_t loopEnd() const { return loopStart + loopLength; }
};

struct EnvelopePoint {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
};

struct XmInstrument {
  std::uint32_t sampleCount = 0;
  std::array<XmSample*, kMaxSamplesPerInstrument> samples{};  // slots past sampleCount: blank
  std::array<std::uint8_t, kKeyMapNotes> keyMap{};
  std::array<EnvelopePoint, kEnvelopePoints> volumeEnvelope{};
  std::array<EnvelopePoint, kEnvelopePoints> panningEnvelope{};
  std::uint8_t volumePoints = 0, panningPoints = 0;
  std::uint8_t volumeSustain = 0, volumeLoopStart = 0, volumeLoopEnd = 0;
  std::uint8_t panningSustain = 0, panningLoopStart = 0, panningLoopEnd = 0;
  std::uint8_t volumeType = 0, panningType = 0;  // bit 0 on, bit 1 sustain, bit 2 loop
  std::uint8_t vibratoType = 0, vibratoSweep = 0, vibratoDepth = 0, vibratoRate = 0;
  std::uint16_t fadeout = 0;  // twice the file's value
  std::vector<XmSample> ownSamples;  // storage of the first sampleCount slots
};

enum EnvelopeBits : std::uint8_t { EnvelopeOn = 1, EnvelopeSustain = 2, EnvelopeLoop = 4 };

struct XmModule {
  XmModule() = default;
  XmModule(const XmModule&) = delete;
  XmModule& operator=(const XmModule&) = delete;

  std::vector<XmPattern> patterns;        // patternSlots entries
  std::vector<XmInstrument> instruments;  // instrumentCount entries
  std::uint16_t songLength = 0;
  std::uint16_t restartPosition = 0;
  std::uint16_t channelCount = 0;
  std::uint32_t patternsUsed = 0;
  std::uint32_t patternSlots = 0;
  std::uint16_t instrumentCount = 0;
  std::uint16_t headerFlags = 0;  // bit 0: linear frequency table
  std::uint16_t defaultSpeed = 0;
  std::uint16_t defaultBpm = 0;
  std::array<std::uint8_t, 256> orderTable{};

  // Shared stand-ins for empty slots and out-of-range instrument numbers. They belong to
  // the module (never to a global) and nothing writes into them.
  XmSample blankSample;
  XmInstrument blankInstrument;

  // Playback fields.
  std::uint32_t samplesLeftInTick = 0;
  std::uint32_t samplesPerTick = 0;
  // Written by the thread that changes the music volume while the output thread reads it.
  std::atomic<std::int32_t> globalVolume{0};
  std::uint8_t globalSlideMemory = 0;
  std::uint32_t tick = 0;
  std::uint32_t speed = 0;
  std::uint32_t bpm = 0;
  std::uint32_t row = 0;
  std::uint32_t orderPos = 0;
  std::uint32_t patternDelayTicks = 0;
  std::int32_t nextRow = -1;
  std::int32_t nextOrder = -1;

  bool linearPeriods() const { return (headerFlags & 1) != 0; }
};

}  // namespace pilezo2::audio
