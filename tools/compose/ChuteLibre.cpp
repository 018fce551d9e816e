/*
 * Builds the song Chute libre: a 132 bpm piece with eight instruments and eleven sections, which
 * arrangeSections turns into the song. The sections cycle through verse, a second part, a bridge
 * and a return. Each section joins a four-chord list with a melody, a bass style, a drum style, an
 * optional fill and an arpeggio step. Unlike Apesanteur, it uses the default PieceStyle.
 */
#include "tools/compose/Instruments.h"
#include "tools/compose/Pieces.h"
#include "tools/compose/Section.h"

namespace pilezo2::compose {
namespace {

const std::vector<std::string> kVerse{"Am", "F", "C", "G"};

const std::vector<std::string> kTuneA{
    "E5 . . . . . A4 . C5 . E5 . D5 . C5 .",
    "C5 . . . A4 . . . F4 . A4 . C5 . F5 .",
    "E5 . . . G5 . E5 . D5 . C5 . D5 . E5 .",
    "D5 . . . . . . . B4 . G4 . B4 . D5 .",
};
const std::vector<std::string> kTuneA2{
    "E5 . . . . . A5 . G5 . E5 . C5 . E5 .",
    "F5 . . . E5 . C5 . A4 . C5 . F5 . A5 .",
    "G5 . . . E5 . C5 . G5 . A5 . G5 . E5 .",
    "D5 . . . . . . . . . - . . . . .",
};
const std::vector<std::string> kTuneB{
    "D5 . F5 . A5 . . . G5 . F5 . E5 . D5 .",
    "B4 . D5 . G5 . . . F5 . E5 . D5 . B4 .",
    "C5 . E5 . G5 . . . C6 . B5 . G5 . E5 .",
    "A5 . . . . . . . E5 . . . A4 . . .",
};
const std::vector<std::string> kTuneB2{
    "A5 . . . G5 . F5 . E5 . F5 . A5 . C6 .",
    "B5 . . . A5 . G5 . F5 . G5 . B5 . D6 .",
    "G#5 . . . . . E5 . B4 . E5 . G#5 . B5 .",
    "B5 . . . . . . . - . . . . . . .",
};
const std::vector<std::string> kBridgeTune{
    "C6 . . . . . . . A5 . . . . . . .",
    "B5 . . . . . . . D6 . . . . . . .",
    "C6 . . . . . . . . . . . B5 . A5 .",
    "A5 . . . . . . . . . . . - . . .",
};
const std::vector<std::string> kBridgeTune2{
    "A5 . . . . . . . C6 . . . . . . .",
    "B5 . . . . . . . G5 . . . . . . .",
    "G#5 . . . . . . . B5 . . . . . . .",
    "E5 . . . . . . . - . . . . . . .",
};

// arpStepRows defaults to 0; the verse and intro sections call without it, and the values given
// change across the piece.
Section section(std::vector<std::string> chords, std::vector<std::string> tune, BassStyle bass,
                DrumStyle drums, bool fill, int arpStepRows = 0) {
  Section s;
  s.chords = std::move(chords);
  s.melody = std::move(tune);
  s.bass = bass;
  s.drums = drums;
  s.fill = fill;
  s.arpStepRows = arpStepRows;
  s.arpVolume = 26;
  return s;
}

}  // namespace

xmwrite::Song composeChuteLibre() {
  xmwrite::Song song;
  song.name = "Pilezo2 - Chute libre";
  song.speed = 6;
  song.bpm = 132;  // a sixteenth per row: 114 ms, a beat 455 ms
  song.linear = true;
  song.restartPosition = 1;  // the intro plays once
  song.instruments = {pulseLead({40, 112}), roundBass({50, 128}), warmPad({20, 128}),
                      bell({28, 168}),      kick({60, 128}),      snare({44, 116}),
                      closedHat({28, 150}), openHat({22, 150})};
  // Chord lists used only in this song's second part and bridge; turnaround is shared by the B2
  // and bridge-end sections.
  const std::vector<std::string> bChords{"Dm", "G", "C", "Am"};
  const std::vector<std::string> turnaround{"F", "G", "E", "E"};
  const std::vector<std::string> bridgeChords{"F", "G", "Am", "Am"};
  // The arpeggio steps run 0, 0, 0, 4, 4, 2, 2, 1, 1, 2, 2, so the arpeggio gets faster towards
  // the bridge. The bridge's second section uses BuildUp drums to lead back into the verse.
  const std::vector<Section> sections{
      section(kVerse, {}, BassStyle::Octaves, DrumStyle::Intro, true),
      section(kVerse, kTuneA, BassStyle::Octaves, DrumStyle::Groove, false),
      section(kVerse, kTuneA2, BassStyle::Octaves, DrumStyle::Groove, true),
      section(bChords, kTuneB, BassStyle::Pulse, DrumStyle::Groove, false, 4),
      section(turnaround, kTuneB2, BassStyle::Pulse, DrumStyle::Groove, true, 4),
      section(kVerse, kTuneA, BassStyle::Octaves, DrumStyle::Groove, false, 2),
      section(kVerse, kTuneA2, BassStyle::Octaves, DrumStyle::Groove, true, 2),
      section(bridgeChords, kBridgeTune, BassStyle::Whole, DrumStyle::Sparse, false, 1),
      section(turnaround, kBridgeTune2, BassStyle::Pulse, DrumStyle::BuildUp, false, 1),
      section(kVerse, kTuneA, BassStyle::Octaves, DrumStyle::Groove, false, 2),
      section(kVerse, kTuneA2, BassStyle::Octaves, DrumStyle::Groove, true, 2),
  };
  // Default style, with no echo settings like Apesanteur's.
  arrangeSections(song, PieceStyle{}, sections);
  return song;
}

}  // namespace pilezo2::compose
