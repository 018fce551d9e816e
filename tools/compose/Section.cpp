/*
 * Builds a song from a list of sections. Each section takes 64 rows of one shared Timeline and is
 * written part by part. The echo is then copied from the lead across the whole grid, and the grid
 * is cut into 64-row patterns, with identical ones stored once.
 */
#include "tools/compose/Section.h"

#include <stdexcept>

namespace pilezo2::compose {
namespace {

void writeSection(Timeline& t, const PieceStyle& style, int firstRow, const Section& s) {
  const Layout& l = style.layout;
  const Kit& k = style.kit;
  // Each section must have exactly four chords, one per bar. Its bass, pad and drums always fill
  // all four bars.
  if (s.chords.size() != kBarsPerSection) throw std::invalid_argument("a section has four chords");
  const std::vector<Chord> chords = chordsOf(s.chords);
  if (!s.melody.empty()) writeMelody(t, l.lead, firstRow, s.melody, k.lead);
  writeBass(t, l.bass, firstRow, chords, s.bass, k.bass);
  writePad(t, l.pad, firstRow, chords, k.pad);
  if (s.arpStepRows > 0) writeArpeggio(t, l.arp, firstRow, chords, s.arpStepRows, k.bell, s.arpVolume);
  // Drums come last in the section so a fill overwrites the bar pattern.
  writeDrums(t, l, k, firstRow, kBarsPerSection, s.drums, s.fill);
}

}  // namespace

void arrangeSections(xmwrite::Song& song, const PieceStyle& style, const std::vector<Section>& sections) {
  const int rows = static_cast<int>(sections.size()) * kRowsPerPattern;
  Timeline t(Layout::kChannels, rows);
  for (std::size_t i = 0; i < sections.size(); ++i)
    writeSection(t, style, static_cast<int>(i) * kRowsPerPattern, sections[i]);
  // The echo follows the tune across section borders, so it is written last, in one pass.
  writeEcho(t, style.layout.lead, style.layout.echo, 0, rows, style.echoDelayRows,
            style.echoVolume, style.echoPanning);
  // The channel count must match the Timeline's width before cutIntoPatterns copies cells into the
  // song.
  song.channelCount = Layout::kChannels;
  // Replaces any patterns and orders the song already had.
  t.cutIntoPatterns(song, kRowsPerPattern);
}

}  // namespace pilezo2::compose
