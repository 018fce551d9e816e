#pragma once
// Builds an XM ("Extended Module", version 0x0104) file in memory from plain records.
//
// Usage:
//   xmwrite::Song song;
//   song.name = "Demo"; song.channelCount = 4; song.speed = 6; song.bpm = 125;
//   song.orders = {0, 1, 0};
//   xmwrite::Pattern& p = song.patterns.emplace_back(64, song.channelCount);
//   p.at(0, 0) = {xmwrite::noteOf("C-4"), 1, 0x40, 0, 0};
//   xmwrite::Instrument& ins = song.instruments.emplace_back();
//   xmwrite::Sample& s = ins.samples.emplace_back();
//   s.pcm = {...};            // signed 16-bit full-scale values
//   s.loop = xmwrite::Loop::Forward; s.loopStart = 0; s.loopLength = s.pcm.size();
//   xmwrite::writeXmFile(song, "musiques/Demo.xm");
//
// The writer does not validate: whatever the records hold is written, so tests can build
// files outside the usual limits (17 samples, note 97, instrument 200, a loop flag with a
// loop length of 0, an odd byte count of 16-bit data through `rawData`...). Texts are
// written as bytes, cut or zero-padded to their field size.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pilezo2::xmwrite {

// One pattern cell. note: 0 none, 1..96 (1 is C-0), 97 key off. instrument: 0 none, 1..128.
// volume: the volume-column byte (0x10..0x50 sets volume 0..64, 0 for nothing).
struct Cell {
  std::uint8_t note = 0;
  std::uint8_t instrument = 0;
  std::uint8_t volume = 0;
  std::uint8_t effect = 0;
  std::uint8_t param = 0;
};

constexpr std::uint8_t kKeyOff = 97;

// "C-4", "C#4", "A-3"... to 1..96; 0 for a text that is not a note.
std::uint8_t noteOf(const char* name);

// rows x channels cells, row by row; channels should equal the song's channelCount, since
// a reader takes every row to hold that many cells. Written packed; a pattern whose cells
// are all empty is written with a packed size of 0 and no data, as trackers do.
struct Pattern {
  Pattern() = default;
  Pattern(int rowCount, int channelCount);
  Cell& at(int row, int channel);
  const Cell& at(int row, int channel) const;

  int rows = 64;
  int channels = 0;
  std::uint32_t headerLength = 9;  // a longer header is padded with zeros before the data
  std::vector<Cell> cells;
};

struct EnvelopePoint {
  std::uint16_t x = 0;  // tick
  std::uint16_t y = 0;  // 0..64 (panning: 32 = centre)
};

struct Envelope {
  std::vector<EnvelopePoint> points;  // at most 12 are written
  bool on = false;
  bool sustainOn = false;
  bool loopOn = false;
  std::uint8_t sustain = 0;    // point indexes
  std::uint8_t loopStart = 0;
  std::uint8_t loopEnd = 0;
  int declaredPoints = -1;     // >= 0: the point count written instead of points.size()
};

enum class Loop : std::uint8_t { None = 0, Forward = 1, PingPong = 2 };

struct Sample {
  std::string name;
  // Signed 16-bit full-scale values. With bits 8 the high byte of each value is stored
  // (value >> 8), so 256, 512, 768 become the 8-bit values 1, 2, 3.
  std::vector<std::int16_t> pcm;
  int bits = 16;                    // 8 or 16
  Loop loop = Loop::None;
  std::uint32_t loopStart = 0;      // in samples (converted to bytes for 16-bit data)
  std::uint32_t loopLength = 0;     // in samples
  std::uint8_t volume = 64;         // 0..64
  std::int8_t finetune = 0;         // -128..127
  std::uint8_t panning = 128;       // 0..255
  std::int8_t relativeNote = 0;     // semitones added to the pattern note
  // When set, these bytes (already delta-encoded, as stored in a file) replace the data
  // made from pcm, and the header length is their byte count.
  std::optional<std::vector<std::uint8_t>> rawData;
  // The header's length field instead of the data's byte count (for packed data such as
  // 4-bit ADPCM, whose length counts samples, not stored bytes).
  std::optional<std::uint32_t> declaredLength;
  std::uint8_t reserved = 0;        // the byte after relativeNote; 0xAD marks ADPCM data
};

struct Instrument {
  std::string name;
  std::vector<Sample> samples;      // 0..16 normally; more are written as given
  std::array<std::uint8_t, 96> keyMap{};  // sample slot for each note 0..95
  Envelope volumeEnvelope;
  Envelope panningEnvelope;
  std::uint8_t vibratoType = 0;     // 0 sine, 1 square, 2 ramp down, 3 ramp up
  std::uint8_t vibratoSweep = 0;
  std::uint8_t vibratoDepth = 0;
  std::uint8_t vibratoRate = 0;
  std::uint16_t fadeout = 0;        // as stored in the file (the player doubles it)
  int headerSize = -1;              // >= 0: the header size written; the fields are cut to it
};

struct Song {
  std::string name;
  std::string trackerName = "Pilezo2 xmwrite";
  std::vector<std::uint8_t> orders;  // pattern number per order position (at most 256 written)
  std::uint16_t restartPosition = 0;
  std::uint16_t channelCount = 4;
  std::uint16_t speed = 6;           // ticks per row
  std::uint16_t bpm = 125;
  bool linear = true;                // linear frequency table, else Amiga periods
  std::vector<Pattern> patterns;
  std::vector<Instrument> instruments;
  int declaredSongLength = -1;       // >= 0: the song length written instead of orders.size()
};

// The whole file.
std::vector<std::uint8_t> buildXm(const Song& song);
// Writes buildXm(song) to path; false when the file cannot be written.
bool writeXmFile(const Song& song, const std::string& path);

}  // namespace pilezo2::xmwrite
