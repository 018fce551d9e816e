#pragma once
// Where the window's picture goes and where the window itself goes: pure arithmetic on
// rectangles, so the rules can be checked without a screen.
#include <QList>
#include <QRect>
#include <QSize>

namespace pilezo2 {

// The picture drawn at a whole factor (nearest neighbour), centred in the area.
struct PicturePlacement {
  int factor = 1;
  QRect target;  // in the area's pixels; may stick out when the area is too small
};

// The largest whole factor at which the picture fits the area (at least 1), centred.
PicturePlacement placePicture(QSize picture, QSize area);

// The largest factor from 1 to `wanted` at which a window of `picture` × factor plus its
// frame and menu (`extra`) fits the screen's free area; 1 when even that does not fit.
int fittedZoom(int wanted, QSize picture, QSize extra, QSize available);

// Where a window whose outer rectangle would be `window` is placed so that it is wholly
// visible: unchanged when one screen holds it whole; otherwise moved onto the screen it
// overlaps most, or the nearest one when it overlaps none, and kept inside its edges
// (its top-left corner first, when the window is larger than the screen).
QPoint placeOnScreens(const QRect& window, const QList<QRect>& screens);

}  // namespace pilezo2
