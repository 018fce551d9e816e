// The arithmetic of the scaled picture and of the window's place: factors, centring, the
// factor lowered to fit a screen, and a saved position brought back onto a screen.
#include <gtest/gtest.h>

#include "shell/app/WindowGeometry.h"

namespace pilezo2 {
namespace {

TEST(PicturePlacement, LargestWholeFactorCentred) {
  const struct {
    QSize area;
    int factor;
    QRect target;
  } cases[] = {
      {{325, 408}, 1, {0, 0, 325, 408}},
      {{650, 816}, 2, {0, 0, 650, 816}},
      {{700, 900}, 2, {25, 42, 650, 816}},     // the odd pixels go to the right and bottom
      {{649, 900}, 1, {162, 246, 325, 408}},  // one pixel short of twice: once
      {{1920, 1080}, 2, {635, 132, 650, 816}},
      {{3840, 2160}, 5, {1107, 60, 1625, 2040}},
      {{200, 300}, 1, {-62, -54, 325, 408}},  // smaller than the picture: centred, cut
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.area.width());
    const PicturePlacement placed = placePicture(QSize(325, 408), c.area);
    EXPECT_EQ(placed.factor, c.factor);
    EXPECT_EQ(placed.target, c.target);
  }
}

TEST(FittedZoom, LoweredUntilTheWindowFits) {
  const QSize solo(325, 408), widest(801, 408), extra(4, 30);
  const struct {
    int wanted;
    QSize picture;
    QSize available;
    int factor;
  } cases[] = {
      {1, solo, {1920, 1050}, 1},  {2, solo, {1920, 1050}, 2}, {4, solo, {1920, 1050}, 2},
      {4, solo, {3840, 2130}, 4},  {3, widest, {1920, 1050}, 2}, {4, widest, {3840, 2130}, 4},
      {2, solo, {800, 600}, 1},    {4, solo, {300, 300}, 1},   {0, solo, {1920, 1050}, 1},
      {2, solo, {654, 846}, 2},    {2, solo, {653, 846}, 1},   {2, solo, {654, 845}, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fittedZoom(c.wanted, c.picture, extra, c.available), c.factor)
        << c.wanted << " on " << c.available.width() << "x" << c.available.height();
  }
}

TEST(PlaceOnScreens, OffEveryScreenComesBackWhole) {
  const QList<QRect> one{{0, 0, 1920, 1050}};
  const QList<QRect> two{{0, 0, 1920, 1050}, {1920, 0, 1280, 1024}};
  const QSize outer(333, 450);
  const struct {
    const char* name;
    QList<QRect> screens;
    QPoint saved;
    QPoint placed;
  } cases[] = {
      {"inside stays", one, {100, 200}, {100, 200}},
      {"left of the screen", one, {-500, 200}, {0, 200}},
      {"above and right", one, {1800, -300}, {1920 - 333, 0}},
      {"far below", one, {400, 5000}, {400, 1050 - 450}},
      {"monitor unplugged", one, {2500, 100}, {1920 - 333, 100}},
      {"on the second screen", two, {2500, 100}, {2500, 100}},
      {"across both: the one it covers most", two, {1800, 100}, {1920, 100}},
      {"across both, mostly the first", two, {1700, 100}, {1920 - 333, 100}},
      {"nearest of two", two, {3300, 1200}, {3200 - 333, 1024 - 450}},
      {"no screen known", {}, {-500, -500}, {-500, -500}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(placeOnScreens(QRect(c.saved, outer), c.screens), c.placed) << c.name;
  }
  // Larger than the screen: its top-left corner, where the title bar is, stays on it.
  EXPECT_EQ(placeOnScreens(QRect(QPoint(-50, -50), QSize(2000, 1200)), one), QPoint(0, 0));
}

}  // namespace
}  // namespace pilezo2
