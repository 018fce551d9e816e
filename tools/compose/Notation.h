#pragma once
// A compact text form for writing tunes: one bar is 16 tokens, one per pattern row
// (a sixteenth note): a pitch such as "E5", "F#4" or "Bb3", "." for nothing new (the
// previous note keeps sounding) and "-" for a key off.
#include <cstdint>
#include <string>
#include <vector>

namespace pilezo2::compose {

inline constexpr int kStepsPerBar = 16;
inline constexpr std::uint8_t kNoEvent = 0;
inline constexpr std::uint8_t kKeyOffEvent = 97;

// Scientific pitch ("C4" is middle C) to the XM note number (C4 is XM note 49, "C-4").
// Throws std::invalid_argument for text that is not a pitch.
std::uint8_t notePitch(const std::string& name);

// The 16 events of one bar: 0 nothing, 97 key off, else an XM note.
// Throws std::invalid_argument when the bar does not hold exactly 16 valid tokens.
std::vector<std::uint8_t> parseBar(const std::string& text);

// Moves an XM note by semitones.
std::uint8_t transpose(std::uint8_t note, int semitones);

}  // namespace pilezo2::compose
