/*
 * Arithmetic for the picture's scale and the window's place. placePicture and fittedZoom pick
 * whole zoom factors. placeOnScreens leaves a window that one screen wholly holds where it is;
 * otherwise it picks a screen by overlap, then by gap, and clamps the window into it.
 */
#include "shell/app/WindowGeometry.h"

#include <algorithm>
#include <limits>

namespace pilezo2 {
namespace {

long long overlapArea(const QRect& a, const QRect& b) {
  const QRect common = a.intersected(b);
  return common.isEmpty() ? 0 : static_cast<long long>(common.width()) * common.height();
}

// Squared gap between two rectangles; 0 when they touch or overlap.
long long gapBetween(const QRect& a, const QRect& b) {
  const long long dx = std::max({0, b.left() - a.right(), a.left() - b.right()});
  const long long dy = std::max({0, b.top() - a.bottom(), a.top() - b.bottom()});
  return dx * dx + dy * dy;
}

const QRect& chosenScreen(const QRect& window, const QList<QRect>& screens) {
  // Starting bestOverlap at -1 makes the first screen win at once. A later screen replaces it only
  // with more overlap or, while nothing overlaps, a smaller gap, so ties keep the earlier screen.
  const QRect* best = &screens.front();
  long long bestOverlap = -1;
  long long bestGap = std::numeric_limits<long long>::max();
  for (const QRect& screen : screens) {
    const long long overlap = overlapArea(window, screen);
    const long long gap = gapBetween(window, screen);
    if (overlap > bestOverlap || (overlap == 0 && bestOverlap == 0 && gap < bestGap)) {
      best = &screen;
      bestOverlap = overlap;
      bestGap = gap;
    }
  }
  return *best;
}

// Right or bottom edge first, then left or top, so the title bar stays reachable.
int keptInside(int position, int length, int low, int span) {
  // Position 900, length 400, low 0, span 1024 gives min(900, 624) = 624. A window of length 1200
  // gives -176, which is raised to 0.
  return std::max(low, std::min(position, low + span - length));
}

}  // namespace

PicturePlacement placePicture(QSize picture, QSize area) {
  PicturePlacement placement;
  // An empty picture keeps factor 1 and an empty target, and the divisions below never see a zero
  // size.
  if (picture.isEmpty()) return placement;
  // A 320×200 picture in a 1000×700 area gives factors 3 and 3, so 3; the 960×600 target starts at
  // (20, 50). An area that is too small still gets factor 1.
  placement.factor = std::max(1, std::min(area.width() / picture.width(), area.height() / picture.height()));
  const QSize scaled = picture * placement.factor;
  placement.target = QRect(QPoint((area.width() - scaled.width()) / 2, (area.height() - scaled.height()) / 2), scaled);
  return placement;
}

int fittedZoom(int wanted, QSize picture, QSize extra, QSize available) {
  // Tries from wanted down to 2. Picture 320×200, extra 10×40, available 1000×700 and wanted 4
  // give 1290×840, which is too big, then 970×640, so the result is 3.
  for (int factor = std::max(1, wanted); factor > 1; --factor) {
    const QSize outer = picture * factor + extra;
    if (outer.width() <= available.width() && outer.height() <= available.height()) return factor;
  }
  return 1;
}

QPoint placeOnScreens(const QRect& window, const QList<QRect>& screens) {
  if (screens.isEmpty()) return window.topLeft();
  for (const QRect& screen : screens) {
    if (screen.contains(window)) return window.topLeft();
  }
  const QRect& screen = chosenScreen(window, screens);
  return {keptInside(window.x(), window.width(), screen.x(), screen.width()),
          keptInside(window.y(), window.height(), screen.y(), screen.height())};
}

}  // namespace pilezo2
