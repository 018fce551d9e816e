/*
 * Turns the tune notation into XM note numbers. notePitch reads a letter, an optional '#' or 'b'
 * and an octave digit, and computes 1 + octave * 12 + semitone. parseBar splits a bar on
 * whitespace into exactly 16 events, and transpose shifts a note within 1..96. Any bad input
 * throws std::invalid_argument instead of being clamped.
 */
#include "tools/compose/Notation.h"

#include <sstream>
#include <stdexcept>

namespace pilezo2::compose {
namespace {

// Semitone of each natural note letter above C.
int letterSemitone(char letter) {
  switch (letter) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
    default: throw std::invalid_argument("not a note letter");
  }
}

// XM note 1 is C0, so C4 (octave 4, semitone 0) is 1 + 4 * 12 = 49.
constexpr int kFirstXmNote = 1;
constexpr int kLastXmNote = 96;

}  // namespace

std::uint8_t notePitch(const std::string& name) {
  if (name.size() < 2 || name.size() > 3) throw std::invalid_argument("bad pitch: " + name);
  int semitone = letterSemitone(name[0]);
  std::size_t octaveAt = 1;
  if (name.size() == 3) {
    // An accidental can cross an octave boundary: "Cb4" gives 1 + 48 - 1 = 48, the same note as
    // B3, and "B#4" gives 61.
    if (name[1] == '#') semitone += 1;
    else if (name[1] == 'b') semitone -= 1;
    else throw std::invalid_argument("bad accidental: " + name);
    octaveAt = 2;
  }
  const char octave = name[octaveAt];
  // Octaves run 0..7. The range check below is still needed, because "Cb0" gives 0 (the no-event
  // value) and "B#7" gives 97 (the key-off value).
  if (octave < '0' || octave > '7') throw std::invalid_argument("bad octave: " + name);
  const int note = kFirstXmNote + (octave - '0') * 12 + semitone;
  if (note < kFirstXmNote || note > kLastXmNote) throw std::invalid_argument("out of range: " + name);
  return static_cast<std::uint8_t>(note);
}

std::vector<std::uint8_t> parseBar(const std::string& text) {
  std::istringstream tokens(text);
  std::vector<std::uint8_t> events;
  std::string token;
  while (tokens >> token) {
    if (token == ".") events.push_back(kNoEvent);
    else if (token == "-") events.push_back(kKeyOffEvent);
    else events.push_back(notePitch(token));
  }
  // An empty bar, a missing step or an extra token all fail here, so every parsed bar fills
  // exactly 16 rows.
  if (events.size() != kStepsPerBar) throw std::invalid_argument("a bar needs 16 steps: " + text);
  return events;
}

std::uint8_t transpose(std::uint8_t note, int semitones) {
  const int moved = note + semitones;
  if (moved < kFirstXmNote || moved > kLastXmNote) throw std::invalid_argument("transposed out of range");
  return static_cast<std::uint8_t>(moved);
}

}  // namespace pilezo2::compose
