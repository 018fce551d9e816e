/*
 * Builds the song Apesanteur: a 96 bpm piece with eight instruments and eight sections, which
 * arrangeSections turns into the song's contents. Each section joins a four-chord list with a
 * melody, a bass style and a drum style, and every section gets the same arpeggio settings from
 * section(). The melodies are four strings of sixteen tokens, one string for each chord in the
 * lists.
 */
#include "tools/compose/Instruments.h"
#include "tools/compose/Pieces.h"
#include "tools/compose/Section.h"

namespace pilezo2::compose {
namespace {

const std::vector<std::string> kHome{"F", "Am", "Bb", "C"};
const std::vector<std::string> kAway{"Dm", "Bb", "F", "C"};
const std::vector<std::string> kDrift{"Gm", "Am", "Bb", "C"};

const std::vector<std::string> kThemeI{
    "A5 . . . . . . . C6 . . . A5 . G5 .",
    "E5 . . . . . . . . . . . C5 . E5 .",
    "D5 . . . . . . . F5 . . . Bb5 . A5 .",
    "G5 . . . . . . . . . . . - . . .",
};
const std::vector<std::string> kThemeII{
    "F5 . . . A5 . . . D6 . . . C6 . A5 .",
    "Bb5 . . . . . . . A5 . . . F5 . D5 .",
    "C5 . . . . . . . F5 . . . A5 . C6 .",
    "G5 . . . . . . . E5 . . . - . . .",
};
const std::vector<std::string> kThemeI2{
    "C6 . . . . . . . A5 . . . F5 . A5 .",
    "E6 . . . . . . . C6 . . . A5 . C6 .",
    "D6 . . . . . . . Bb5 . . . F5 . D5 .",
    "E5 . . . . . . . G5 . . . - . . .",
};
const std::vector<std::string> kThemeII2{
    "D6 . . . . . . . C6 . . . A5 . F5 .",
    "F5 . . . . . . . D5 . . . Bb4 . D5 .",
    "C5 . . . . . . . A4 . . . C5 . F5 .",
    "E5 . . . . . . . G5 . . . - . . .",
};

// Every section gets arpStepRows 2 and arpVolume 24; only chords, melody, bass and drums differ.
Section section(std::vector<std::string> chords, std::vector<std::string> tune, BassStyle bass,
                DrumStyle drums) {
  Section s;
  s.chords = std::move(chords);
  s.melody = std::move(tune);
  s.bass = bass;
  s.drums = drums;
  s.arpStepRows = 2;
  s.arpVolume = 24;
  return s;
}

}  // namespace

xmwrite::Song composeApesanteur() {
  xmwrite::Song song;
  song.name = "Pilezo2 - Apesanteur";
  song.speed = 6;
  song.bpm = 96;  // a sixteenth per row: 156 ms, a beat 625 ms
  song.linear = true;
  // As in ChuteLibre, restart position 1 keeps the first, melody-free section from playing again.
  song.restartPosition = 1;
  song.instruments = {fluteLead({40, 120}), roundBass({40, 128}), warmPad({22, 128}),
                      bell({30, 170}),      kick({44, 128}),      snare({30, 110}),
                      closedHat({20, 150}), openHat({16, 150})};
  // The sections with no melody (the opening and the fifth) leave the bass and drums under the
  // chords. The last section ends without drums.
  const std::vector<Section> sections{
      section(kHome, {}, BassStyle::Whole, DrumStyle::None),
      section(kHome, kThemeI, BassStyle::Dotted, DrumStyle::Soft),
      section(kAway, kThemeII, BassStyle::Dotted, DrumStyle::Soft),
      section(kHome, kThemeI2, BassStyle::Dotted, DrumStyle::Soft),
      section(kDrift, {}, BassStyle::Whole, DrumStyle::Sparse),
      section(kAway, kThemeII2, BassStyle::Dotted, DrumStyle::Soft),
      section(kHome, kThemeI, BassStyle::Dotted, DrumStyle::Soft),
      section(kAway, kThemeII, BassStyle::Whole, DrumStyle::None),
  };
  // An echo four rows behind, quieter and panned to one side; the other style fields keep their
  // defaults.
  PieceStyle style;
  style.echoDelayRows = 4;
  style.echoVolume = 16;
  style.echoPanning = 190;
  arrangeSections(song, style, sections);
  return song;
}

}  // namespace pilezo2::compose
