/*
 * Stores the song as a row-major grid of cells (row * channels + channel), starting as default
 * cells. Writers put cells in, and reads go through vector::at. cutIntoPatterns copies fixed-size
 * slices into Song patterns, reusing a stored pattern when every cell matches.
 */
#include "tools/compose/Timeline.h"

#include <stdexcept>

namespace pilezo2::compose {
namespace {

bool sameCell(const xmwrite::Cell& a, const xmwrite::Cell& b) {
  return a.note == b.note && a.instrument == b.instrument && a.volume == b.volume &&
         a.effect == b.effect && a.param == b.param;
}

bool samePattern(const xmwrite::Pattern& a, const xmwrite::Pattern& b) {
  if (a.rows != b.rows || a.channels != b.channels) return false;
  // Equal rows and channels imply equal cell counts, so the loop indexes both patterns safely.
  for (std::size_t i = 0; i < a.cells.size(); ++i)
    if (!sameCell(a.cells[i], b.cells[i])) return false;
  return true;
}

constexpr std::uint8_t kLastNote = 96;

}  // namespace

Timeline::Timeline(int channels, int rows)
    : channels_(channels), rows_(rows), cells_(static_cast<std::size_t>(channels * rows)) {}

void Timeline::put(int row, int channel, const xmwrite::Cell& cell) {
  if (channel < 0 || channel >= channels_) throw std::out_of_range("no such channel");
  // A bad channel throws, but an out-of-range row is silently ignored, so echoes and overhangs can
  // run past either end.
  if (row < 0 || row >= rows_) return;
  cells_[static_cast<std::size_t>(row * channels_ + channel)] = cell;
}

const xmwrite::Cell& Timeline::at(int row, int channel) const {
  return cells_.at(static_cast<std::size_t>(row * channels_ + channel));
}

std::uint8_t Timeline::lastNoteBefore(int row, int channel) const {
  for (int r = row - 1; r >= 0; --r) {
    const std::uint8_t note = at(r, channel).note;
    // Key offs (97) and empty cells are skipped, so a key off does not hide the note before it.
    if (note != 0 && note <= kLastNote) return note;
  }
  return 0;
}

void Timeline::cutIntoPatterns(xmwrite::Song& song, int rowsPerPattern) const {
  song.patterns.clear();
  song.orders.clear();
  for (int first = 0; first < rows_; first += rowsPerPattern) {
    xmwrite::Pattern pattern(rowsPerPattern, channels_);
    // A final slice shorter than rowsPerPattern leaves its remaining rows as default cells.
    for (int r = 0; r < rowsPerPattern && first + r < rows_; ++r)
      for (int c = 0; c < channels_; ++c) pattern.at(r, c) = at(first + r, c);
    std::size_t index = 0;
    while (index < song.patterns.size() && !samePattern(song.patterns[index], pattern)) ++index;
    if (index == song.patterns.size()) song.patterns.push_back(pattern);
    song.orders.push_back(static_cast<std::uint8_t>(index));
  }
}

}  // namespace pilezo2::compose
