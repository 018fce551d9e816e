#pragma once
// Where each decoded pixel of a GIF image lands on the surface: the image sits at its
// left/top position, its rows come in order or in the four interlace passes, and what
// falls outside the surface is dropped. The pixels arrive in the order the file stores them.
#include <algorithm>

#include "render/GifDecoderBlocks.h"
#include "render/Surface.h"

namespace pilezo2 {

class GifRaster {
 public:
  GifRaster(Surface& surface, const GifImageLayout& layout)
      : surface_(surface),
        left_(layout.left),
        top_(layout.top),
        width_(layout.width),
        height_(layout.height),
        interlaced_(layout.interlaced),
        visibleWidth_(std::clamp(int(surface.width()) - layout.left, 0, layout.width)),
        finished_(visibleWidth_ == 0 || layout.height == 0 || layout.top >= int(surface.height())) {
    enterRow();
  }

  // True once every pixel of the image has had its place, or once no pixel still to come
  // can land on the surface.
  bool finished() const { return finished_; }

  void put(Pixel pixel) {
    if (x_ < rowLimit_) row_[x_] = pixel;
    if (++x_ == width_) nextRow();
  }

 private:
  // Interlaced rows: every 8th from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
  static constexpr int kPassStart[4] = {0, 4, 2, 1};
  static constexpr int kPassStep[4] = {8, 8, 4, 2};
  static constexpr int kLastPass = 3;

  void nextRow() {
    x_ = 0;
    if (!interlaced_) {
      ++y_;
    } else {
      y_ += kPassStep[pass_];
      while (y_ >= height_ && pass_ < kLastPass) y_ = kPassStart[++pass_];
    }
    enterRow();
  }

  // Rows only go down within a pass, so once the last pass (or the only one) is below the
  // surface, the rest of the image is out of sight.
  void enterRow() {
    const int surfaceRow = top_ + y_;
    const bool onSurface = surfaceRow < int(surface_.height());
    if (finished_ || y_ >= height_ || (!onSurface && (!interlaced_ || pass_ == kLastPass))) {
      finished_ = true;
      rowLimit_ = 0;
      return;
    }
    rowLimit_ = onSurface ? visibleWidth_ : 0;
    if (onSurface) row_ = surface_.row(surfaceRow) + left_;
  }

  Surface& surface_;
  const int left_;
  const int top_;
  const int width_;
  const int height_;
  const bool interlaced_;
  const int visibleWidth_;  // pixels of each row that fall within the surface's width
  bool finished_;
  int pass_ = 0;
  int y_ = 0;  // row of the image
  int x_ = 0;  // pixel of that row
  int rowLimit_ = 0;  // visibleWidth_ on a row that lies on the surface, else 0
  Pixel* row_ = nullptr;
};

}  // namespace pilezo2
