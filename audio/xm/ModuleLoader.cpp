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

// The data starts where the header length the file gives says, whatever the fields read.
// Returns false for a row count the tables cannot hold (0, or beyond 256); a pattern the
// file was cut before plays as 64 empty rows, so what is there still plays.
bool readPattern(ModuleReader& r, const XmModule& m, XmPattern& p, std::uint16_t version) {
  const std::uint64_t start = r.tell();
  if (r.bytesLeft() == 0) {
    p.rowCount = kEmptyPatternRows;
    p.cells.resize(static_cast<std::size_t>(p.rowCount) * m.channelCount);
    return true;
  }
  const std::uint32_t headerLength = r.readU32();
  r.readU8();  // packing type
  p.rowCount = version <= kByteRowCounts ? r.readU8() + 1u : r.readU16();
  const std::uint16_t packedSize = r.readU16();
  if (p.rowCount == 0 || p.rowCount > kMaxPatternRows) return false;
  p.cells.resize(static_cast<std::size_t>(p.rowCount) * m.channelCount);
  r.seek(static_cast<std::int64_t>(start + headerLength), 0);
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

// The fields of an instrument header, from the byte after its size field. A header that
// declares fewer bytes than these fields leaves the rest at 0, as FastTracker 2 reads it.
constexpr std::size_t kInstrumentFieldBytes = 239;
constexpr std::size_t kSampleCountAt = 23;
constexpr std::size_t kKeyMapAt = 29;
constexpr std::size_t kVolumeEnvelopeAt = 125;
constexpr std::size_t kPanningEnvelopeAt = 173;
constexpr std::size_t kEnvelopeCountsAt = 221;
constexpr std::size_t kFadeoutAt = 235;
constexpr std::uint8_t kAdpcmMark = 0xAD;  // reserved byte of an ADPCM-packed sample
constexpr std::uint32_t kAdpcmTableBytes = 16;

using InstrumentBytes = std::array<std::uint8_t, kInstrumentFieldBytes>;

std::uint16_t u16At(const InstrumentBytes& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

void readEnvelope(const InstrumentBytes& b, std::size_t at, std::array<EnvelopePoint, kEnvelopePoints>& points) {
  for (EnvelopePoint& p : points) {
    p.x = u16At(b, at);
    p.y = u16At(b, at + 2);
    at += 4;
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

void parseInstrumentHeader(const InstrumentBytes& b, XmInstrument& ins) {
  std::copy_n(b.begin() + kKeyMapAt, ins.keyMap.size(), ins.keyMap.begin());
  readEnvelope(b, kVolumeEnvelopeAt, ins.volumeEnvelope);
  readEnvelope(b, kPanningEnvelopeAt, ins.panningEnvelope);
  std::size_t at = kEnvelopeCountsAt;
  for (std::uint8_t* field : {&ins.volumePoints, &ins.panningPoints, &ins.volumeSustain, &ins.volumeLoopStart,
                              &ins.volumeLoopEnd, &ins.panningSustain, &ins.panningLoopStart, &ins.panningLoopEnd,
                              &ins.volumeType, &ins.panningType, &ins.vibratoType, &ins.vibratoSweep,
                              &ins.vibratoDepth, &ins.vibratoRate}) {
    *field = b[at++];
  }
  ins.fadeout = static_cast<std::uint16_t>(u16At(b, kFadeoutAt) * 2);
  clampEnvelope(ins.volumePoints, ins.volumeSustain, ins.volumeLoopStart, ins.volumeLoopEnd,
                ins.volumeType);
  clampEnvelope(ins.panningPoints, ins.panningSustain, ins.panningLoopStart, ins.panningLoopEnd,
                ins.panningType);
}

// How one sample's data is stored in the file.
struct SampleFormat {
  bool sixteenBit = false;
  bool adpcm = false;         // 4-bit deltas through a 16-entry table (8-bit samples only)
  std::uint32_t fileLength = 0;  // the header's length field (bytes; samples for ADPCM)
};

// Bytes the file gives a sample's data.
std::uint64_t storedBytes(const SampleFormat& f, std::uint64_t length) {
  return f.adpcm ? kAdpcmTableBytes + (length + 1) / 2 : length;
}

SampleFormat readSampleHeader(ModuleReader& r, XmSample& s) {
  s.length = r.readU32();
  s.loopStart = r.readU32();
  s.loopLength = r.readU32();
  s.volume = r.readU8();
  s.finetune = static_cast<std::int8_t>(r.readU8());
  const std::uint8_t type = r.readU8();
  s.panning = r.readU8();
  s.relativeNote = static_cast<std::int8_t>(r.readU8());
  const std::uint8_t reserved = r.readU8();
  r.seek(kSampleNameAndReserved - 1, 1);
  s.loopMode = LoopNone;
  if (type & kTypeLoopForward) s.loopMode = LoopForward;
  if (type & kTypeLoopPingPong) s.loopMode = LoopPingPong;
  const bool sixteenBit = (type & kType16Bit) != 0;
  return {sixteenBit, !sixteenBit && reserved == kAdpcmMark, s.length};
}

// Byte lengths are capped by what the file still holds, so a header claiming gigabytes
// never makes us allocate them; the loop then stays inside the sample.
void shapeSample(XmSample& s, const SampleFormat& f, std::uint64_t& bytesLeft) {
  const std::uint64_t held = f.adpcm ? (bytesLeft > kAdpcmTableBytes ? (bytesLeft - kAdpcmTableBytes) * 2 : 0)
                                     : bytesLeft;
  s.length = static_cast<std::uint32_t>(std::min<std::uint64_t>({s.length, held, kMaxSampleBytes}));
  bytesLeft -= std::min(bytesLeft, s.length > 0 ? storedBytes(f, s.length) : 0);
  if (s.loopMode == LoopNone) {
    s.loopStart = 0;
    s.loopLength = s.length;
  }
  if (f.sixteenBit) {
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

// ADPCM: a table of 16 signed deltas, then one nibble per sample (low nibble first), each
// choosing the delta added to a running 8-bit value. The values are samples, not deltas.
void readAdpcmData(ModuleReader& r, XmSample& s) {
  std::array<std::int8_t, kAdpcmTableBytes> table{};
  r.read(table.data(), table.size());
  std::vector<std::uint8_t> packed((s.length + 1) / 2, 0);
  r.read(packed.data(), packed.size());
  std::uint8_t value = 0;
  for (std::uint32_t i = 0; i < s.length; ++i) {
    const std::uint8_t nibble = (i % 2 == 0) ? (packed[i / 2] & 0x0F) : (packed[i / 2] >> 4);
    value = static_cast<std::uint8_t>(value + table[nibble]);
    s.data[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(value << 8));
  }
}

// Widens 8-bit data to the high byte and undoes the delta coding in 16-bit arithmetic.
void readSampleData(ModuleReader& r, XmSample& s, const SampleFormat& f) {
  if (s.length == 0) return;
  s.bits = 16;
  if (f.adpcm) {
    readAdpcmData(r, s);
    return;
  }
  std::uint16_t sum = 0;
  if (f.sixteenBit) {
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
}

// The value after the loop end, which interpolation reads at the last loop position.
void prepareLoopEnd(XmSample& s) {
  if (s.length == 0) return;
  const std::uint32_t end = s.loopEnd();
  if (s.loopMode == LoopForward) s.data[end] = s.data[s.loopStart];
  if (s.loopMode == LoopPingPong) s.data[end] = s.data[end - 1];
}

// What the data pass needs of one instrument: the kept samples' formats, and the bytes of
// the samples past the 16 slots, which no key can reach and whose data is skipped.
struct InstrumentData {
  std::array<SampleFormat, kMaxSamplesPerInstrument> formats{};
  std::uint64_t skippedBytes = 0;
};

// Headers of samples past the 16 slots: only their data size matters.
std::uint64_t skipExtraSampleHeaders(ModuleReader& r, std::uint32_t extra) {
  std::uint64_t bytes = 0;
  for (std::uint32_t i = 0; i < extra && r.bytesLeft() > 0; ++i) {
    XmSample unused;
    const SampleFormat f = readSampleHeader(r, unused);
    bytes += storedBytes(f, f.fileLength);
  }
  return bytes;
}

// The instrument header and its sample headers; the data is read by readInstrumentData.
void readInstrument(ModuleReader& r, XmModule& m, XmInstrument& ins, InstrumentData& data) {
  const std::uint64_t start = r.tell();
  const std::uint32_t headerSize = r.readU32();
  InstrumentBytes fields{};
  r.read(fields.data(), std::min<std::size_t>(fields.size(), headerSize > 4 ? headerSize - 4 : 0));
  const std::uint16_t count = u16At(fields, kSampleCountAt);
  ins.samples.fill(&m.blankSample);
  if (count > 0) parseInstrumentHeader(fields, ins);
  r.seek(static_cast<std::int64_t>(start + headerSize), 0);
  if (count == 0) return;

  const auto kept = static_cast<std::uint16_t>(std::min<int>(count, kMaxSamplesPerInstrument));
  ins.sampleCount = kept;
  ins.ownSamples.resize(kept);
  for (std::uint16_t i = 0; i < kept; ++i) {
    ins.samples[i] = &ins.ownSamples[i];
    data.formats[i] = readSampleHeader(r, ins.ownSamples[i]);
  }
  data.skippedBytes = skipExtraSampleHeaders(r, count - kept);
  std::uint64_t bytesLeft = r.bytesLeft();
  for (std::uint16_t i = 0; i < kept; ++i) shapeSample(ins.ownSamples[i], data.formats[i], bytesLeft);
}

// The kept samples' data in order, then past the data of the unreachable ones.
void readInstrumentData(ModuleReader& r, XmInstrument& ins, const InstrumentData& data) {
  for (std::uint32_t i = 0; i < ins.sampleCount; ++i) {
    readSampleData(r, ins.ownSamples[i], data.formats[i]);
    prepareLoopEnd(ins.ownSamples[i]);
  }
  if (data.skippedBytes > 0) r.seek(static_cast<std::int64_t>(std::min(data.skippedBytes, r.bytesLeft())), 1);
}

void readInstrumentHeaders(ModuleReader& r, XmModule& m, std::vector<InstrumentData>& data,
                           bool dataFollowsEach) {
  m.blankInstrument.samples.fill(&m.blankSample);
  m.instruments.resize(m.instrumentCount);
  data.assign(m.instrumentCount, InstrumentData{});
  for (std::size_t i = 0; i < m.instruments.size(); ++i) {
    readInstrument(r, m, m.instruments[i], data[i]);
    if (dataFollowsEach) readInstrumentData(r, m.instruments[i], data[i]);
  }
}

// Current layout: each instrument's headers are followed by its sample data.
void readInstruments(ModuleReader& r, XmModule& m) {
  std::vector<InstrumentData> data;
  readInstrumentHeaders(r, m, data, true);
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
    readInstruments(r, *m);
    return m;
  }
  std::vector<InstrumentData> data;
  readInstrumentHeaders(r, *m, data, false);
  if (!readPatterns(r, *m, filePatterns, version)) return nullptr;
  for (std::size_t i = 0; i < m->instruments.size(); ++i) readInstrumentData(r, m->instruments[i], data[i]);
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
