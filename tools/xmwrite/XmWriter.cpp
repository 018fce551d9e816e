/*
 * Serializes a Song into the XM byte layout. buildXm writes the fixed song header and a 256-entry
 * order table, then every pattern, then every instrument with its sample headers followed by their
 * sample data. ByteSink collects little-endian values in a growing byte vector. Separate sinks
 * build a pattern's packed data and an instrument header first, so the data's size can be written
 * ahead of it and the header cut or padded to its size. Declared sizes and counts in the records
 * replace computed ones unchecked.
 */
#include "tools/xmwrite/XmWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace pilezo2::xmwrite {
namespace {

constexpr char kSignature[] = "Extended Module: ";
constexpr std::uint16_t kVersion = 0x0104;
constexpr std::uint32_t kSongHeaderSize = 276;       // counted from its own size field
constexpr std::uint32_t kPatternHeaderSize = 9;
constexpr std::uint32_t kInstrumentHeaderSize = 263; // with samples, as FastTracker writes it
constexpr std::uint32_t kEmptyInstrumentHeaderSize = 29;
constexpr std::uint32_t kSampleHeaderSize = 40;
constexpr std::size_t kEnvelopePoints = 12;
constexpr std::size_t kOrderEntries = 256;

class ByteSink {
 public:
  void u8(std::uint8_t v) { bytes.push_back(v); }
  // Low byte first, and u32 goes through u16, so 0x12345678 becomes 78 56 34 12.
  void u16(std::uint16_t v) {
    u8(static_cast<std::uint8_t>(v));
    u8(static_cast<std::uint8_t>(v >> 8));
  }
  void u32(std::uint32_t v) {
    u16(static_cast<std::uint16_t>(v));
    u16(static_cast<std::uint16_t>(v >> 16));
  }
  // Writes exactly size bytes: a longer string is cut and a shorter one padded with zeros.
  void text(const std::string& s, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) u8(i < s.size() ? static_cast<std::uint8_t>(s[i]) : 0);
  }
  void zeros(std::size_t n) { bytes.insert(bytes.end(), n, 0); }
  void append(const std::vector<std::uint8_t>& more) { bytes.insert(bytes.end(), more.begin(), more.end()); }
  std::vector<std::uint8_t> bytes;
};

bool isEmpty(const Cell& c) {
  return c.note == 0 && c.instrument == 0 && c.volume == 0 && c.effect == 0 && c.param == 0;
}

// FastTracker packing: a cell with all five fields is stored as five plain bytes;
// otherwise a byte 0x80 | field mask precedes only the fields that are not 0.
void packCell(ByteSink& out, const Cell& c) {
  // Mask bit i is set for nonzero field i: note bit 0, instrument 1, volume 2, effect 3, param 4.
  const std::uint8_t fields[5] = {c.note, c.instrument, c.volume, c.effect, c.param};
  std::uint8_t mask = 0;
  for (int i = 0; i < 5; ++i) {
    if (fields[i] != 0) mask |= static_cast<std::uint8_t>(1u << i);
  }
  // The plain form needs the note byte without the 0x80 flag, which a reader takes for a mask. For
  // example, note 0x31, instrument 1, volume 0x40 gives mask 0x07 and the bytes 0x87 0x31 0x01
  // 0x40, and an empty cell is the single byte 0x80.
  if (mask == 0x1F && c.note < 0x80) {
    for (std::uint8_t f : fields) out.u8(f);
    return;
  }
  out.u8(static_cast<std::uint8_t>(0x80 | mask));
  for (int i = 0; i < 5; ++i) {
    if (mask & (1u << i)) out.u8(fields[i]);
  }
}

void writePattern(ByteSink& out, const Pattern& p) {
  ByteSink data;
  bool allEmpty = true;
  // A single non-empty cell makes every cell be packed, empty ones as 0x80.
  for (const Cell& c : p.cells) allEmpty = allEmpty && isEmpty(c);
  if (!allEmpty) {
    for (const Cell& c : p.cells) packCell(data, c);
  }
  out.u32(p.headerLength);
  out.u8(0);  // packing type
  out.u16(static_cast<std::uint16_t>(p.rows));
  out.u16(static_cast<std::uint16_t>(data.bytes.size()));
  if (p.headerLength > kPatternHeaderSize) out.zeros(p.headerLength - kPatternHeaderSize);
  out.append(data.bytes);
}

// Sample data as a file stores it: deltas of consecutive values, 8- or 16-bit.
std::vector<std::uint8_t> encodeSampleData(const Sample& s) {
  if (s.rawData) return *s.rawData;
  ByteSink out;
  if (s.bits == 8) {
    // 8-bit deltas wrap modulo 256 and start from 0. For example, pcm 256, 512, 0 gives values 1,
    // 2, 0 and the bytes 1, 1, 254.
    std::uint8_t previous = 0;
    for (std::int16_t v : s.pcm) {
      // The cast to uint16 before the shift keeps the two's-complement high byte, so -256 becomes
      // 0xFF.
      const auto value = static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8);
      out.u8(static_cast<std::uint8_t>(value - previous));
      previous = value;
    }
  } else {
    // 16-bit deltas also wrap: pcm 100 then -100 stores 100 then 0xFF38.
    std::uint16_t previous = 0;
    for (std::int16_t v : s.pcm) {
      const auto value = static_cast<std::uint16_t>(v);
      out.u16(static_cast<std::uint16_t>(value - previous));
      previous = value;
    }
  }
  return out.bytes;
}

void writeEnvelopePoints(ByteSink& out, const Envelope& e) {
  for (std::size_t i = 0; i < kEnvelopePoints; ++i) {
    // Exactly 12 points are written. Missing ones are zero and points past 12 are dropped.
    const EnvelopePoint p = i < e.points.size() ? e.points[i] : EnvelopePoint{};
    out.u16(p.x);
    out.u16(p.y);
  }
}

std::uint8_t envelopeCount(const Envelope& e) {
  // A declared count wins even when it disagrees with the points written. Otherwise the count is
  // capped at 12 to match writeEnvelopePoints.
  if (e.declaredPoints >= 0) return static_cast<std::uint8_t>(e.declaredPoints);
  return static_cast<std::uint8_t>(std::min(e.points.size(), kEnvelopePoints));
}

std::uint8_t envelopeType(const Envelope& e) {
  return static_cast<std::uint8_t>((e.on ? 1 : 0) | (e.sustainOn ? 2 : 0) | (e.loopOn ? 4 : 0));
}

void writeSampleHeader(ByteSink& out, const Sample& s, std::uint32_t byteLength) {
  // Loop positions are held in samples, so 16-bit data doubles them into bytes: loopStart 100 is
  // written as 200. The length field takes byteLength, which is already in bytes.
  const std::uint32_t unit = s.bits == 16 ? 2 : 1;
  out.u32(s.declaredLength.value_or(byteLength));
  out.u32(s.loopStart * unit);
  out.u32(s.loopLength * unit);
  out.u8(s.volume);
  out.u8(static_cast<std::uint8_t>(s.finetune));
  // The loop type sits in the low bits and 0x10 marks 16-bit data, so PingPong at 16 bits gives
  // 0x12.
  out.u8(static_cast<std::uint8_t>(static_cast<std::uint8_t>(s.loop) | (s.bits == 16 ? 0x10 : 0)));
  out.u8(s.panning);
  out.u8(static_cast<std::uint8_t>(s.relativeNote));
  out.u8(s.reserved);
  out.text(s.name, 22);
}

// The instrument header up to its sample headers, cut or zero-padded to the size it
// declares.
void writeInstrumentHeader(ByteSink& out, const Instrument& ins) {
  const bool hasSamples = !ins.samples.empty();
  // 29 covers exactly the fields written without samples: 4 + 22 + 1 + 2.
  const std::uint32_t size = ins.headerSize >= 0 ? static_cast<std::uint32_t>(ins.headerSize)
                             : hasSamples      ? kInstrumentHeaderSize
                                               : kEmptyInstrumentHeaderSize;
  ByteSink h;
  h.u32(size);
  h.text(ins.name, 22);
  h.u8(0);  // type
  h.u16(static_cast<std::uint16_t>(ins.samples.size()));
  if (hasSamples) {
    h.u32(kSampleHeaderSize);
    for (std::uint8_t slot : ins.keyMap) h.u8(slot);
    writeEnvelopePoints(h, ins.volumeEnvelope);
    writeEnvelopePoints(h, ins.panningEnvelope);
    const Envelope& v = ins.volumeEnvelope;
    const Envelope& p = ins.panningEnvelope;
    for (std::uint8_t b : {envelopeCount(v), envelopeCount(p), v.sustain, v.loopStart, v.loopEnd,
                           p.sustain, p.loopStart, p.loopEnd, envelopeType(v), envelopeType(p),
                           ins.vibratoType, ins.vibratoSweep, ins.vibratoDepth, ins.vibratoRate}) {
      h.u8(b);
    }
    h.u16(ins.fadeout);
  }
  // With samples the fields fill 241 bytes, so the default 263 adds 22 zeros. A smaller headerSize
  // truncates the fields.
  h.bytes.resize(size, 0);  // the reserved tail, or the cut
  out.append(h.bytes);
}

void writeInstrument(ByteSink& out, const Instrument& ins) {
  writeInstrumentHeader(out, ins);
  if (ins.samples.empty()) return;

  std::vector<std::vector<std::uint8_t>> data;
  // All data is encoded first, because each sample header needs its data's byte length and every
  // header comes before any data.
  for (const Sample& s : ins.samples) data.push_back(encodeSampleData(s));
  for (std::size_t i = 0; i < ins.samples.size(); ++i) {
    writeSampleHeader(out, ins.samples[i], static_cast<std::uint32_t>(data[i].size()));
  }
  for (const auto& d : data) out.append(d);
}

}  // namespace

std::uint8_t noteOf(const char* name) {
  static constexpr const char* kNames[12] = {"C-", "C#", "D-", "D#", "E-", "F-",
                                             "F#", "G-", "G#", "A-", "A#", "B-"};
  if (name == nullptr || std::strlen(name) != 3 || name[2] < '0' || name[2] > '7') return 0;
  for (int i = 0; i < 12; ++i) {
    if (name[0] == kNames[i][0] && name[1] == kNames[i][1]) {
      // "C-4" gives 1 + 4 * 12 + 0 = 49, and "B-7" gives 1 + 84 + 11 = 96.
      return static_cast<std::uint8_t>(1 + (name[2] - '0') * 12 + i);
    }
  }
  return 0;
}

Pattern::Pattern(int rowCount, int channelCount)
    : rows(rowCount), channels(channelCount),
      cells(static_cast<std::size_t>(rowCount) * static_cast<std::size_t>(channelCount)) {}

// Cells are stored row-major at row * channels + channel. Indexes are not checked, so row and
// channel must be in range.
Cell& Pattern::at(int row, int channel) {
  return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(channels) +
               static_cast<std::size_t>(channel)];
}

const Cell& Pattern::at(int row, int channel) const {
  return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(channels) +
               static_cast<std::size_t>(channel)];
}

std::vector<std::uint8_t> buildXm(const Song& song) {
  ByteSink out;
  out.text(kSignature, 17);
  out.text(song.name, 20);
  out.u8(0x1A);
  out.text(song.trackerName, 20);
  out.u16(kVersion);
  out.u32(kSongHeaderSize);
  const std::size_t orderCount = std::min(song.orders.size(), kOrderEntries);
  // A declared length wins, even past the orders written. Otherwise the count of orders written is
  // used, capped at 256.
  out.u16(static_cast<std::uint16_t>(song.declaredSongLength >= 0 ? song.declaredSongLength
                                                                  : static_cast<int>(orderCount)));
  out.u16(song.restartPosition);
  out.u16(song.channelCount);
  out.u16(static_cast<std::uint16_t>(song.patterns.size()));
  out.u16(static_cast<std::uint16_t>(song.instruments.size()));
  out.u16(song.linear ? 1 : 0);
  out.u16(song.speed);
  out.u16(song.bpm);
  // The table is always 256 bytes, zero after the given orders.
  for (std::size_t i = 0; i < kOrderEntries; ++i) out.u8(i < orderCount ? song.orders[i] : 0);
  for (const Pattern& p : song.patterns) writePattern(out, p);
  for (const Instrument& ins : song.instruments) writeInstrument(out, ins);
  return out.bytes;
}

bool writeXmFile(const Song& song, const std::string& path) {
  const std::vector<std::uint8_t> bytes = buildXm(song);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose runs even after a short write, and both steps must succeed.
  return std::fclose(f) == 0 && written;
}

}  // namespace pilezo2::xmwrite
