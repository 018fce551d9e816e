#pragma once
// Writers for each part of a section: melody, echo, bass, pad, arpeggio and drums.
// Rows are timeline rows; a bar is 16 rows, one chord per bar.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/compose/Timeline.h"

namespace pilezo2::compose {

struct Chord {
  int root = 0;  // pitch class, 0 = C
  bool minor = false;
};
// "Am", "F", "G#m", "Bb": a root letter, an optional accidental, "m" for minor.
Chord chordOf(const std::string& name);
std::vector<Chord> chordsOf(const std::vector<std::string>& names);

// Which channel plays what; the pad uses kPadVoices channels from `pad` on.
struct Layout {
  int lead = 0, echo = 1, bass = 2, pad = 3, arp = 6, kick = 7, snare = 8, hat = 9;
  static constexpr int kPadVoices = 3;
  static constexpr int kChannels = 10;
};

// Instrument numbers (1-based, as in the cells).
struct Kit {
  std::uint8_t lead = 1, bass = 2, pad = 3, bell = 4, kick = 5, snare = 6, hat = 7, openHat = 8;
};

enum class BassStyle { Octaves, Pulse, Whole, Dotted };
enum class DrumStyle { None, Intro, Groove, Sparse, BuildUp, Soft };

void writeMelody(Timeline& t, int channel, int firstRow, const std::vector<std::string>& bars,
                 std::uint8_t instrument);
// Repeats the notes of `from` on `to`, `delay` rows later, quieter and panned elsewhere.
void writeEcho(Timeline& t, int from, int to, int firstRow, int rows, int delay,
               std::uint8_t volume, std::uint8_t panning);
void writeBass(Timeline& t, int channel, int firstRow, const std::vector<Chord>& chords,
               BassStyle style, std::uint8_t instrument);
// Three chord tones spread over the pad channels; a tone the next chord keeps is held.
void writePad(Timeline& t, int firstChannel, int firstRow, const std::vector<Chord>& chords,
              std::uint8_t instrument);
// Chord tones one after another every `stepRows` rows, rising then falling.
void writeArpeggio(Timeline& t, int channel, int firstRow, const std::vector<Chord>& chords,
                   int stepRows, std::uint8_t instrument, std::uint8_t volume);
void writeDrums(Timeline& t, const Layout& layout, const Kit& kit, int firstRow, int bars,
                DrumStyle style, bool fillAtEnd);

}  // namespace pilezo2::compose
