#include "audio/xm/ModuleLoader.h"

#include <algorithm>
#include <cstring>

namespace pilezo2::audio {
namespace {

constexpr char kSignature[] = "Extended Module: ";
constexpr std::size_t kSignatureSize = 17;
constexpr std::int64_t kVersionOffset = 58;
constexpr std::int64_t kHeaderSizeOffset = 60;
// Files of format 1.04 store each instrument's sample data after its headers and the
// patterns before the instruments. Older FastTracker 2 files (1.02, 1.03) store the
// instruments first, then the patterns, then all sample data; 1.02 keeps a pattern's row
// count in one byte, minus 1.
constexpr std::uint16_t kOlderLayoutLast = 0x0103;
constexpr std::uint16_t kByteRowCounts = 0x0102;
constexpr int kEmptyPatternRows = 64;
constexpr std::uint8_t kFileKeyOff = 97;
constexpr std::uint8_t kMaxInstrumentNumber = 128;
constexpr int kInstrumentNameAndType = 23;
constexpr int kSampleNameAndReserved = 23;
constexpr std::uint8_t kTypeLoopForward = 0x01;
constexpr std::uint8_t kTypeLoopPingPong = 0x02;
constexpr std::uint8_t kType16Bit = 0x10;
constexpr std::uint8_t kPackedCell = 0x80;
// Keeps 32.32 play positions inside a signed 64-bit value; far beyond any real sample.
constexpr std::uint64_t kMaxSampleBytes = std::uint64_t{1} << 30;

bool readSignature(ModuleReader& r) {
  char head[kSignatureSize] = {};
  r.read(head, kSignatureSize);
  return std::memcmp(head, kSignature, kSignatureSize) == 0;
}

// Returns false when the header holds values our fixed tables cannot hold.
bool readSongHeader(ModuleReader& r, XmModule& m, std::uint16_t& filePatterns, std::uint16_t& version) {
  r.seek(kVersionOffset, 0);
  version = r.readU16();
  const std::uint32_t headerSize = r.readU32();
  m.songLength = r.readU16();
  m.restartPosition = r.readU16();
  m.channelCount = r.readU16();
  filePatterns = r.readU16();
  m.instrumentCount = r.readU16();
  m.headerFlags = r.readU16();
  m.defaultSpeed = r.readU16();
  m.defaultBpm = r.readU16();
  r.read(m.orderTable.data(), m.orderTable.size());
  r.seek(kHeaderSizeOffset + static_cast<std::int64_t>(headerSize), 0);
  if (m.channelCount > kMaxChannels || m.songLength > kMaxSongLength ||
      filePatterns > kMaxPatterns || m.instrumentCount > kMaxInstruments) {
    return false;
  }
  if (m.restartPosition >= m.songLength) m.restartPosition = 0;
  return true;
}

void fixCell(PatternCell& c) {
  if (c.note == kFileKeyOff || c.note == kKeyOffNote) {
    c.note = kKeyOffNote;
  } else if (c.note > kKeyMapNotes) {
    c.note = 0;  // beyond the key map: no note
  }
  if (c.instrument > kMaxInstrumentNumber) c.instrument = 0;
}

void readCell(ModuleReader& r, PatternCell& c) {
  const std::uint8_t b = r.readU8();
  if (b & kPackedCell) {
    if (b & 0x01) c.note = r.readU8();
    if (b & 0x02) c.instrument = r.readU8();
    if (b & 0x04) c.volumeByte = r.readU8();
    if (b & 0x08) c.effect = r.readU8();
    if (b & 0x10) c.param = r.readU8();
  } else {
    c.note = b;
    c.instrument = r.readU8();
    c.volumeByte = r.readU8();
    c.effect = r.readU8();
    c.param = r.readU8();
  }
  fixCell(c);
}

bool readPattern(ModuleReader& r, const XmModule& m, XmPattern& p, std::uint16_t version) {
  r.readU32();  // header length: the data is taken to follow the header directly
  r.readU8();   // packing type
  p.rowCount = version <= kByteRowCounts ? r.readU8() + 1u : r.readU16();
  const std::uint16_t packedSize = r.readU16();
  if (p.rowCount == 0 || p.rowCount > kMaxPatternRows) return false;
  p.cells.resize(static_cast<std::size_t>(p.rowCount) * m.channelCount);
  if (packedSize == 0) return true;
  for (PatternCell& c : p.cells) {
    if (r.bytesLeft() == 0) break;  // the rest would stay empty anyway
    readCell(r, c);
  }
  return true;
}

bool readPatterns(ModuleReader& r, XmModule& m, std::uint16_t filePatterns, std::uint16_t version) {
  m.patternsUsed = 0;
  for (int i = 0; i < m.songLength; ++i) {
    m.patternsUsed = std::max<std::uint32_t>(m.patternsUsed, m.orderTable[i] + 1u);
  }
  m.patternSlots = std::max<std::uint32_t>(filePatterns, m.patternsUsed);
  m.patterns.resize(m.patternSlots);
  for (std::uint32_t i = 0; i < filePatterns; ++i) {
    if (!readPattern(r, m, m.patterns[i], version)) return false;
  }
  for (std::uint32_t i = filePatterns; i < m.patternsUsed; ++i) {
    m.patterns[i].rowCount = kEmptyPatternRows;
    m.patterns[i].cells.resize(static_cast<std::size_t>(kEmptyPatternRows) * m.channelCount);
  }
  return true;
}

void readEnvelope(ModuleReader& r, std::array<EnvelopePoint, kEnvelopePoints>& points) {
  for (EnvelopePoint& p : points) {
    p.x = r.readU16();
    p.y = r.readU16();
  }
}

// Point counts beyond the 12 stored points, and sustain or loop indexes at or past the
// count, would index outside the envelope: bring them inside.
void clampEnvelope(std::uint8_t& count, std::uint8_t& sustain, std::uint8_t& loopStart,
                   std::uint8_t& loopEnd, std::uint8_t& type) {
  count = std::min<std::uint8_t>(count, kEnvelopePoints);
  const std::uint8_t last = count > 0 ? static_cast<std::uint8_t>(count - 1) : 0;
  sustain = std::min(sustain, last);
  loopStart = std::min(loopStart, last);
  loopEnd = std::min(loopEnd, last);
  if (count < 2) type = 0;
}

void readInstrumentHeader(ModuleReader& r, XmInstrument& ins) {
  r.readU32();  // sample header size, not used
  r.read(ins.keyMap.data(), ins.keyMap.size());
  readEnvelope(r, ins.volumeEnvelope);
  readEnvelope(r, ins.panningEnvelope);
  ins.volumePoints = r.readU8();
  ins.panningPoints = r.readU8();
  ins.volumeSustain = r.readU8();
  ins.volumeLoopStart = r.readU8();
  ins.volumeLoopEnd = r.readU8();
  ins.panningSustain = r.readU8();
  ins.panningLoopStart = r.readU8();
  ins.panningLoopEnd = r.readU8();
  ins.volumeType = r.readU8();
  ins.panningType = r.readU8();
  ins.vibratoType = r.readU8();
  ins.vibratoSweep = r.readU8();
  ins.vibratoDepth = r.readU8();
  ins.vibratoRate = r.readU8();
  ins.fadeout = static_cast<std::uint16_t>(r.readU16() * 2);
  clampEnvelope(ins.volumePoints, ins.volumeSustain, ins.volumeLoopStart, ins.volumeLoopEnd,
                ins.volumeType);
  clampEnvelope(ins.panningPoints, ins.panningSustain, ins.panningLoopStart, ins.panningLoopEnd,
                ins.panningType);
}

struct SampleHeader {
  XmSample* sample;
  bool sixteenBit;
};

SampleHeader readSampleHeader(ModuleReader& r, XmSample& s) {
  s.length = r.readU32();
  s.loopStart = r.readU32();
  s.loopLength = r.readU32();
  s.volume = r.readU8();
  s.finetune = static_cast<std::int8_t>(r.readU8());
  const std::uint8_t type = r.readU8();
  s.panning = r.readU8();
  s.relativeNote = static_cast<std::int8_t>(r.readU8());
  r.seek(kSampleNameAndReserved, 1);
  s.loopMode = LoopNone;
  if (type & kTypeLoopForward) s.loopMode = LoopForward;
  if (type & kTypeLoopPingPong) s.loopMode = LoopPingPong;
  return {&s, (type & kType16Bit) != 0};
}

// Byte lengths are capped by what the file still holds, so a header claiming gigabytes
// never makes us allocate them; the loop then stays inside the sample.
void shapeSample(XmSample& s, bool sixteenBit, std::uint64_t& bytesLeft) {
  s.length = static_cast<std::uint32_t>(std::min<std::uint64_t>({s.length, bytesLeft, kMaxSampleBytes}));
  bytesLeft -= s.length;
  if (s.loopMode == LoopNone) {
    s.loopStart = 0;
    s.loopLength = s.length;
  }
  if (sixteenBit) {
    s.length /= 2;
    s.loopStart /= 2;
    s.loopLength /= 2;
  }
  if (s.loopStart > s.length) s.loopStart = s.length;
  if (s.loopLength > s.length - s.loopStart) s.loopLength = s.length - s.loopStart;
  if (s.loopLength == 0) {
    s.loopStart = 0;
    s.loopLength = s.length;
    s.loopMode = LoopNone;
  }
  if (s.length > 0) s.data.assign(static_cast<std::size_t>(s.length) + kSampleGuardValues, 0);
}

// Widens 8-bit data to the high byte and undoes the delta coding in 16-bit arithmetic.
void readSampleData(ModuleReader& r, XmSample& s, bool sixteenBit) {
  if (s.length == 0) return;
  std::uint16_t sum = 0;
  if (sixteenBit) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(s.length) * 2, 0);
    r.read(bytes.data(), bytes.size());
    for (std::uint32_t i = 0; i < s.length; ++i) {
      sum = static_cast<std::uint16_t>(sum + (bytes[2 * i] | (bytes[2 * i + 1] << 8)));
      s.data[i] = static_cast<std::int16_t>(sum);
    }
  } else {
    std::vector<std::uint8_t> bytes(s.length, 0);
    r.read(bytes.data(), bytes.size());
    for (std::uint32_t i = 0; i < s.length; ++i) {
      sum = static_cast<std::uint16_t>(sum + (bytes[i] << 8));
      s.data[i] = static_cast<std::int16_t>(sum);
    }
  }
  s.bits = 16;
}

// The value after the loop end, which interpolation reads at the last loop position.
void prepareLoopEnd(XmSample& s) {
  if (s.length == 0) return;
  const std::uint32_t end = s.loopEnd();
  if (s.loopMode == LoopForward) s.data[end] = s.data[s.loopStart];
  if (s.loopMode == LoopPingPong) s.data[end] = s.data[end - 1];
}

using SampleWidths = std::array<bool, kMaxSamplesPerInstrument>;  // true: 16-bit data

// The instrument header and its sample headers; the data is read by readSampleData.
bool readInstrument(ModuleReader& r, XmModule& m, XmInstrument& ins, SampleWidths& sixteenBit) {
  const std::uint64_t start = r.tell();
  const std::uint32_t headerSize = r.readU32();
  r.seek(kInstrumentNameAndType, 1);
  const std::uint16_t count = r.readU16();
  if (count > kMaxSamplesPerInstrument) return false;
  ins.samples.fill(&m.blankSample);
  if (count > 0) readInstrumentHeader(r, ins);
  r.seek(static_cast<std::int64_t>(start + headerSize), 0);
  if (count == 0) return true;

  ins.sampleCount = count;
  ins.ownSamples.resize(count);
  for (std::uint16_t i = 0; i < count; ++i) {
    ins.samples[i] = &ins.ownSamples[i];
    sixteenBit[i] = readSampleHeader(r, ins.ownSamples[i]).sixteenBit;
  }
  std::uint64_t bytesLeft = r.bytesLeft();
  for (std::uint16_t i = 0; i < count; ++i) shapeSample(ins.ownSamples[i], sixteenBit[i], bytesLeft);
  return true;
}

void readInstrumentData(ModuleReader& r, XmInstrument& ins, const SampleWidths& sixteenBit) {
  for (std::uint32_t i = 0; i < ins.sampleCount; ++i) {
    readSampleData(r, ins.ownSamples[i], sixteenBit[i]);
    prepareLoopEnd(ins.ownSamples[i]);
  }
}

bool readInstrumentHeaders(ModuleReader& r, XmModule& m, std::vector<SampleWidths>& widths,
                           bool dataFollowsEach) {
  m.blankInstrument.samples.fill(&m.blankSample);
  m.instruments.resize(m.instrumentCount);
  widths.assign(m.instrumentCount, SampleWidths{});
  for (std::size_t i = 0; i < m.instruments.size(); ++i) {
    if (!readInstrument(r, m, m.instruments[i], widths[i])) return false;
    if (dataFollowsEach) readInstrumentData(r, m.instruments[i], widths[i]);
  }
  return true;
}

// Current layout: each instrument's headers are followed by its sample data.
bool readInstruments(ModuleReader& r, XmModule& m) {
  std::vector<SampleWidths> widths;
  return readInstrumentHeaders(r, m, widths, true);
}

}  // namespace

std::unique_ptr<XmModule> readModule(ModuleReader& r) {
  if (!readSignature(r)) return nullptr;
  auto m = std::make_unique<XmModule>();
  std::uint16_t filePatterns = 0;
  std::uint16_t version = 0;
  if (!readSongHeader(r, *m, filePatterns, version)) return nullptr;
  if (version != kByteRowCounts && version != kOlderLayoutLast) {
    if (!readPatterns(r, *m, filePatterns, version)) return nullptr;
    if (!readInstruments(r, *m)) return nullptr;
    return m;
  }
  std::vector<SampleWidths> widths;
  if (!readInstrumentHeaders(r, *m, widths, false)) return nullptr;
  if (!readPatterns(r, *m, filePatterns, version)) return nullptr;
  for (std::size_t i = 0; i < m->instruments.size(); ++i) readInstrumentData(r, m->instruments[i], widths[i]);
  return m;
}

std::unique_ptr<XmModule> loadModule(const char* path) {
  FileModuleReader reader;
  if (path == nullptr || !reader.open(path)) return nullptr;
  return readModule(reader);
}

std::unique_ptr<XmModule> loadModuleFromMemory(std::span<const std::uint8_t> bytes) {
  MemoryModuleReader reader(bytes);
  return readModule(reader);
}

}  // namespace pilezo2::audio
