/*
 * Writes each part of a section into a Timeline. Chords become pitch classes, and placeInRange
 * puts each class into a fixed register per part. noteCell then builds the cell, with an optional
 * volume-column value. Every writer moves 16 rows forward per chord or bar from firstRow, and all
 * drums are triggered at C4, so the instrument alone picks the sound. writePad reads back notes
 * already on its channels, and writeEcho copies notes already on the lead channel, so the order of
 * the calls matters.
 */
#include "tools/compose/Parts.h"

#include <algorithm>
#include <stdexcept>

#include "tools/compose/Notation.h"

namespace pilezo2::compose {
namespace {

constexpr std::uint8_t kSetPanning = 8;   // effect 8: panning 0..255
constexpr std::uint8_t kSetVolume = 0x10;  // volume column 0x10 + 0..64

// XM note of a pitch class placed in [low, low + 11] (low is an XM note).
std::uint8_t placeInRange(int pitchClass, int low) {
  // (low - 1) % 12 is the pitch class of low, since XM note 1 is C. Example: A (9) from B1 (24):
  // lowClass 11, (9 - 11) % 12 = -2, +12 then % 12 gives 10, so the result is 34 (A2). The +12
  // corrects C++'s negative remainder.
  const int lowClass = (low - 1) % 12;
  return static_cast<std::uint8_t>(low + ((pitchClass - lowClass) % 12 + 12) % 12);
}

std::vector<int> chordClasses(const Chord& c) {
  // Root, third (3 or 4 semitones up) and fifth as pitch classes. A minor (root 9) gives {9, 0,
  // 4}.
  return {c.root, (c.root + (c.minor ? 3 : 4)) % 12, (c.root + 7) % 12};
}

xmwrite::Cell noteCell(std::uint8_t note, std::uint8_t instrument, int volume = -1) {
  xmwrite::Cell cell{note, instrument, 0, 0, 0};
  // A negative volume leaves the volume column at 0, so the instrument's default volume applies.
  // Values above 64 are capped at 64.
  if (volume >= 0) cell.volume = static_cast<std::uint8_t>(kSetVolume + std::min(volume, 64));
  return cell;
}

// Ranges, as XM notes: bass roots B1..A#2, pad tones G3..F#4, arpeggio roots C5..B5.
const std::uint8_t kBassLow = 24;   // B1
const std::uint8_t kPadLow = 44;    // G3
const std::uint8_t kArpLow = 61;    // C5

void hit(Timeline& t, int row, int channel, std::uint8_t instrument, int volume) {
  t.put(row, channel, noteCell(notePitch("C4"), instrument, volume));
}

void grooveBar(Timeline& t, const Layout& l, const Kit& k, int row, int bar) {
  for (int step : {0, 8, 10}) hit(t, row + step, l.kick, k.kick, 64);
  for (int step : {4, 12}) hit(t, row + step, l.snare, k.snare, 48);
  // Closed hats fall on every eighth note: volume 30 on the quarter beats (steps 0, 4, 8, 12) and
  // 20 between them.
  for (int step = 0; step < kStepsPerBar; step += 2) hit(t, row + step, l.hat, k.hat, step % 4 == 0 ? 30 : 20);
  // On odd bars the open hat replaces the closed hat already written at step 14 on the same
  // channel.
  if (bar % 2 == 1) hit(t, row + 14, l.hat, k.openHat, 22);
}

void introBar(Timeline& t, const Layout& l, const Kit& k, int row) {
  for (int step : {0, 8}) hit(t, row + step, l.kick, k.kick, 56);
  for (int step = 2; step < kStepsPerBar; step += 4) hit(t, row + step, l.hat, k.hat, 24);
}

void sparseBar(Timeline& t, const Layout& l, const Kit& k, int row) {
  hit(t, row, l.kick, k.kick, 48);
  for (int step = 4; step < kStepsPerBar; step += 4) hit(t, row + step, l.hat, k.hat, 16);
}

void softBar(Timeline& t, const Layout& l, const Kit& k, int row, int bar) {
  for (int step : {0, 10}) hit(t, row + step, l.kick, k.kick, 40);
  hit(t, row + 8, l.snare, k.snare, 22);
  for (int step = 0; step < kStepsPerBar; step += 2) hit(t, row + step, l.hat, k.hat, step % 4 == 0 ? 16 : 10);
  if (bar % 4 == 3) hit(t, row + 14, l.hat, k.openHat, 14);
}

// The snare doubles its rate bar after bar: quarters, eighths, then sixteenths rising.
void buildUpBar(Timeline& t, const Layout& l, const Kit& k, int row, int bar) {
  for (int step : {0, 8}) hit(t, row + step, l.kick, k.kick, 60);
  // Bars 0 and 1 hit every 4 rows, bar 2 every 2 rows and bar 3 on every row. The volume rises
  // with position: bar 0 step 0 gives 20, bar 3 step 15 gives 20 + 63 / 3 = 41.
  const int every = bar < 2 ? 4 : (bar == 2 ? 2 : 1);
  for (int step = 0; step < kStepsPerBar; step += every)
    hit(t, row + step, l.snare, k.snare, 20 + (bar * kStepsPerBar + step) / 3);
  for (int step = 0; step < kStepsPerBar; step += 2) hit(t, row + step, l.hat, k.hat, 18);
}

void fillLastBeat(Timeline& t, const Layout& l, const Kit& k, int row) {
  const int volumes[] = {28, 34, 40, 48};
  // Four sixteenths on steps 12..15, growing louder. They overwrite whatever snare the bar style
  // put on step 12.
  for (int i = 0; i < 4; ++i) hit(t, row + 12 + i, l.snare, k.snare, volumes[i]);
}

}  // namespace

Chord chordOf(const std::string& name) {
  if (name.empty()) throw std::invalid_argument("empty chord");
  std::string pitch(1, name[0]);
  std::size_t at = 1;
  if (at < name.size() && (name[at] == '#' || name[at] == 'b')) pitch += name[at++];
  Chord c;
  // Octave 4 is appended only so notePitch validates the letter and accidental. (note - 1) % 12 is
  // the pitch class: "Bb" gives 59, so 58 % 12 = 10.
  c.root = (notePitch(pitch + "4") - 1) % 12;
  // Only an 'm' right after the root makes the chord minor. Any other trailing text is ignored, so
  // "G7" reads as G major.
  c.minor = at < name.size() && name[at] == 'm';
  return c;
}

std::vector<Chord> chordsOf(const std::vector<std::string>& names) {
  std::vector<Chord> chords;
  for (const auto& n : names) chords.push_back(chordOf(n));
  return chords;
}

void writeMelody(Timeline& t, int channel, int firstRow, const std::vector<std::string>& bars,
                 std::uint8_t instrument) {
  int row = firstRow;
  for (const auto& bar : bars) {
    for (std::uint8_t event : parseBar(bar)) {
      // A key off is written without an instrument. A "." writes nothing, so earlier content on
      // that row stays.
      if (event == kKeyOffEvent) t.put(row, channel, {kKeyOffEvent, 0, 0, 0, 0});
      else if (event != kNoEvent) t.put(row, channel, noteCell(event, instrument));
      ++row;
    }
  }
}

void writeEcho(Timeline& t, int from, int to, int firstRow, int rows, int delay,
               std::uint8_t volume, std::uint8_t panning) {
  for (int row = firstRow; row < firstRow + rows; ++row) {
    xmwrite::Cell cell = t.at(row, from);
    // Empty rows are skipped, so the target channel keeps whatever it already holds there.
    if (cell.note == 0) continue;
    // Key offs are copied unchanged so the echo stops with the tune. Notes get the fixed volume
    // and a panning effect, replacing any effect the lead cell carried.
    if (cell.note != kKeyOffEvent) {
      cell.volume = static_cast<std::uint8_t>(kSetVolume + volume);
      cell.effect = kSetPanning;
      cell.param = panning;
    }
    // Echoes that land past the last row are dropped by put.
    t.put(row + delay, to, cell);
  }
}

void writeBass(Timeline& t, int channel, int firstRow, const std::vector<Chord>& chords,
               BassStyle style, std::uint8_t instrument) {
  int row = firstRow;
  for (const Chord& c : chords) {
    // The root lies in B1..A#2 (24..35), so the octave above stays at or below 47.
    const std::uint8_t root = placeInRange(c.root, kBassLow);
    const std::uint8_t fifth = transpose(root, 7);
    const std::uint8_t octave = transpose(root, 12);
    switch (style) {
      case BassStyle::Octaves:
        for (int step = 0; step < kStepsPerBar; step += 2)
          t.put(row + step, channel, noteCell(step % 4 == 0 ? root : octave, instrument));
        break;
      case BassStyle::Pulse: {
        // Eighth notes: the root four times, then fifth, fifth, octave, fifth.
        const std::uint8_t line[8] = {root, root, root, root, fifth, fifth, octave, fifth};
        for (int i = 0; i < 8; ++i) t.put(row + 2 * i, channel, noteCell(line[i], instrument));
        break;
      }
      case BassStyle::Whole:
        t.put(row, channel, noteCell(root, instrument));
        break;
      case BassStyle::Dotted:
        t.put(row, channel, noteCell(root, instrument));
        t.put(row + 6, channel, noteCell(fifth, instrument));
        // The later hits of the dotted figure are quieter than the first two, which use the
        // instrument default.
        t.put(row + 10, channel, noteCell(octave, instrument, 36));
        t.put(row + 14, channel, noteCell(fifth, instrument, 30));
        break;
    }
    row += kStepsPerBar;
  }
}

void writePad(Timeline& t, int firstChannel, int firstRow, const std::vector<Chord>& chords,
              std::uint8_t instrument) {
  constexpr std::uint8_t kPans[Layout::kPadVoices] = {72, 128, 184};
  int row = firstRow;
  for (const Chord& c : chords) {
    std::vector<std::uint8_t> tones;
    for (int pc : chordClasses(c)) tones.push_back(placeInRange(pc, kPadLow));
    // Sorting makes voice 0 the lowest tone. A minor from G3 (44) places A, C and E at 46, 49 and
    // 53.
    std::sort(tones.begin(), tones.end());
    for (int v = 0; v < Layout::kPadVoices; ++v) {
      const int channel = firstChannel + v;
      // A voice whose last note already equals its tone is skipped, so it keeps sounding across
      // the bar line. The first chord of each call is always written, even if the previous section
      // left the same tone.
      if (t.lastNoteBefore(row, channel) == tones[static_cast<std::size_t>(v)] && row != firstRow) continue;
      xmwrite::Cell cell = noteCell(tones[static_cast<std::size_t>(v)], instrument);
      cell.effect = kSetPanning;
      cell.param = kPans[v];
      t.put(row, channel, cell);
    }
    row += kStepsPerBar;
  }
}

void writeArpeggio(Timeline& t, int channel, int firstRow, const std::vector<Chord>& chords,
                   int stepRows, std::uint8_t instrument, std::uint8_t volume) {
  int row = firstRow;
  for (const Chord& c : chords) {
    const std::vector<int> classes = chordClasses(c);
    const std::uint8_t root = placeInRange(c.root, kArpLow);
    // The third's interval, 3 or 4, comes from the chord classes, so it is correct even when the
    // third wraps past B.
    const std::uint8_t third = transpose(root, (classes[1] - classes[0] + 12) % 12);
    const std::uint8_t fifth = transpose(root, 7);
    const std::uint8_t top = transpose(root, 12);
    const std::uint8_t cycle[6] = {root, third, fifth, top, fifth, third};
    // i counts notes, not rows. With stepRows 2 a bar gets 8 notes: root, third, fifth, top,
    // fifth, third, root, third. Odd-numbered notes sound at three quarters of the volume.
    for (int step = 0, i = 0; step < kStepsPerBar; step += stepRows, ++i)
      t.put(row + step, channel, noteCell(cycle[i % 6], instrument, i % 2 == 0 ? volume : volume * 3 / 4));
    row += kStepsPerBar;
  }
}

void writeDrums(Timeline& t, const Layout& l, const Kit& k, int firstRow, int bars,
                DrumStyle style, bool fillAtEnd) {
  for (int bar = 0; bar < bars; ++bar) {
    const int row = firstRow + bar * kStepsPerBar;
    switch (style) {
      case DrumStyle::None: break;
      case DrumStyle::Intro: introBar(t, l, k, row); break;
      case DrumStyle::Groove: grooveBar(t, l, k, row, bar); break;
      case DrumStyle::Sparse: sparseBar(t, l, k, row); break;
      case DrumStyle::BuildUp: buildUpBar(t, l, k, row, bar); break;
      case DrumStyle::Soft: softBar(t, l, k, row, bar); break;
    }
  }
  // The fill is written after the last bar's pattern so its snares win on steps 12..15.
  if (fillAtEnd && bars > 0) fillLastBeat(t, l, k, firstRow + (bars - 1) * kStepsPerBar);
}

}  // namespace pilezo2::compose
