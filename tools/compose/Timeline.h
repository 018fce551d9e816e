#pragma once
// The whole song as one long grid of rows, written part by part, then cut into patterns.
#include <cstdint>
#include <vector>

#include "tools/xmwrite/XmWriter.h"

namespace pilezo2::compose {

class Timeline {
 public:
  Timeline(int channels, int rows);

  // Rows past the end (an echo that would spill beyond the last bar) are dropped.
  void put(int row, int channel, const xmwrite::Cell& cell);
  const xmwrite::Cell& at(int row, int channel) const;
  // The last note (1..96) written on the channel before `row`, or 0.
  std::uint8_t lastNoteBefore(int row, int channel) const;

  int rows() const { return rows_; }
  int channels() const { return channels_; }

  // Cuts the grid into patterns of `rowsPerPattern` rows and fills song.patterns and
  // song.orders; identical patterns are stored once and ordered again.
  void cutIntoPatterns(xmwrite::Song& song, int rowsPerPattern) const;

 private:
  int channels_;
  int rows_;
  std::vector<xmwrite::Cell> cells_;
};

}  // namespace pilezo2::compose
