#pragma once
// Where each decoded pixel of a GIF image lands on the surface: the image sits at its
// left/top position, its rows come in order or in the four interlace passes, and what
// falls outside the surface is dropped. The pixels arrive in the order the file stores them.
#include <algorithm>
#include <cstdint>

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

  // Places the strings of colour indices on the pixel stack, popping them from its top
  // (first index on top), a row's stretch at a time; what comes after the image's last
  // place is dropped. Leaves the stack empty.
  void putStack(const std::uint8_t* stack, int& count, const Pixel (&palette)[256]) {
    while (count > 0 && !finished_) {
      const int run = std::min(count, width_ - x_);
      const int visible = std::clamp(rowLimit_ - x_, 0, run);
      if (visible > 0) {
        const std::uint8_t* top = stack + count - 1;
        Pixel* out = row_ + x_;
        for (int i = 0; i < visible; ++i) out[i] = palette[top[-i]];
      }
      count -= run;
      x_ += run;
      if (x_ == width_) nextRow();
    }
    count = 0;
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
