#pragma once
// A section is four bars (one 64-row pattern): chords, an optional tune and how the
// accompaniment plays under it. A piece is a list of sections.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/compose/Parts.h"
#include "tools/xmwrite/XmWriter.h"

namespace pilezo2::compose {

inline constexpr int kBarsPerSection = 4;
inline constexpr int kRowsPerPattern = kBarsPerSection * 16;

struct Section {
  std::vector<std::string> chords;  // one per bar
  std::vector<std::string> melody;  // one bar of notation each, or none
  BassStyle bass = BassStyle::Octaves;
  DrumStyle drums = DrumStyle::Groove;
  bool fill = false;                // a snare run on the last beat
  int arpStepRows = 0;              // 0: no arpeggio
  std::uint8_t arpVolume = 32;
};

struct PieceStyle {
  Layout layout;
  Kit kit;
  int echoDelayRows = 3;
  std::uint8_t echoVolume = 18;
  std::uint8_t echoPanning = 200;
};

// Lays the sections out one after another and cuts them into the song's patterns.
void arrangeSections(xmwrite::Song& song, const PieceStyle& style, const std::vector<Section>& sections);

}  // namespace pilezo2::compose
