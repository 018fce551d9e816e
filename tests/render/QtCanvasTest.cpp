/*
 * Runs a real QtCanvas inside the Qt application that the global environment creates once, and
 * reads its pixels back through copyScreen. The tests check font cell sizes, exact blits with
 * clipping, pen and brush shapes, where text lands and whether it is opaque, and that a
 * composition keeps drawing off the screen until it ends.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>

#include "render/Colour.h"
#include "render/qt/QtCanvas.h"
#include "tests/render/QtEnvironment.h"

namespace pilezo2 {
namespace {

// Registering the environment during static initialisation makes gtest create the application
// before any test builds a font. gtest takes ownership of the pointer.
[[maybe_unused]] auto* const kQt = ::testing::AddGlobalTestEnvironment(new testing::QtEnvironment);

// Drops the alpha byte so that results compare against plain 0xRRGGBB values.
QRgb at(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

TEST(QtCanvas, FontCellsFitTheirHeights) {
  QtCanvas canvas;
  // Each font's ascent plus descent must fall between its cell height minus 3 and the cell height
  // itself, while cellHeight reports the cell height exactly.
  for (auto [font, height] : {std::pair{FontId::Panel, 16}, {FontId::Title, 48}, {FontId::Log, 14}}) {
    QFontMetrics metrics(canvas.font(font));
    EXPECT_LE(metrics.ascent() + metrics.descent(), height);
    EXPECT_GE(metrics.ascent() + metrics.descent(), height - 3);
    EXPECT_EQ(canvas.cellHeight(font), height);
  }
  // Panel and log texts keep to 7-pixel characters, so lines fit their panels.
  for (FontId font : {FontId::Panel, FontId::Log}) {
    QFontMetrics metrics(canvas.font(font));
    // Fifteen characters must measure between 90 and 105 pixels, that is 6 to 7 pixels each.
    EXPECT_LE(metrics.horizontalAdvance(QStringLiteral("Score  : 004321")), 15 * 7);
    EXPECT_GE(metrics.horizontalAdvance(QStringLiteral("Score  : 004321")), 15 * 6);
  }
  EXPECT_TRUE(canvas.font(FontId::Panel).bold());
  EXPECT_FALSE(canvas.font(FontId::Log).bold());
}

TEST(QtCanvas, BlitCopiesPixelsExactlyAndClips) {
  QtCanvas canvas;
  Surface surface(4, 3);
  // Gives every pixel a different value: pixel i holds 0x010203·(i+1), so i = 5 gives 0x060C12.
  for (int i = 0; i < 12; ++i) surface.pixels()[i] = Pixel(0x010203 * (i + 1));
  // Copies the 3 by 2 block at (1,1) to (10,20), so it covers x 10..12 and y 20..21. The pixels at
  // (13,21) and (9,20) lie just outside it and must stay black.
  canvas.blit(surface, 1, 1, 3, 2, 10, 20);
  const QImage screen = canvas.copyScreen();
  EXPECT_EQ(at(screen, 10, 20), surface.at(1, 1));
  EXPECT_EQ(at(screen, 12, 21), surface.at(3, 2));
  EXPECT_EQ(at(screen, 13, 21), 0u);
  EXPECT_EQ(at(screen, 9, 20), 0u);
  // Red as a pixel value stays red on screen.
  Surface red(1, 1);
  red.pixels()[0] = 0xFF0000;
  canvas.blit(red, 0, 0, 1, 1, 0, 0);
  EXPECT_EQ(canvas.copyScreen().pixel(0, 0), qRgb(255, 0, 0));
  canvas.blit(surface, 0, 0, 4, 3, 799, 407);  // mostly off the picture: no fault
  // Source column 1 lands one pixel right of the destination corner, at x 800; the rest of the
  // source falls off the picture.
  EXPECT_EQ(at(canvas.copyScreen(), 800, 407), surface.at(1, 0));
}

TEST(QtCanvas, OutlinesFillsAndLines) {
  QtCanvas canvas;
  // The first argument is the brush and the second the pen. The outline is drawn in the pen
  // colour, light red, and leaves its inside black.
  canvas.selectPenBrush(kColourWhite, colorRefFromRgb(255, 127, 127));
  // The fifth point repeats the first, which closes the frame.
  const Point frame[5] = {{2, 2}, {116, 2}, {116, 77}, {2, 77}, {2, 2}};
  canvas.drawOutline(frame);
  canvas.releasePenBrush();
  canvas.selectPenBrush(colorRefFromRgb(0, 0, 255), colorRefFromRgb(0, 255, 0));
  // Covers x 200..204 and y 200..203: a green pen border around a blue brush inside.
  canvas.fillRect(200, 200, 205, 204);
  canvas.releasePenBrush();
  canvas.selectPenBrush(kColourWhite, kColourWhite);
  canvas.drawLine(300, 20, 365, 142);
  canvas.releasePenBrush();
  const QImage screen = canvas.copyScreen();
  const QRgb lightRed = qRgb(255, 127, 127) & 0xFFFFFF;
  for (int x = 2; x <= 116; ++x) {
    EXPECT_EQ(at(screen, x, 2), lightRed);
    EXPECT_EQ(at(screen, x, 77), lightRed);
  }
  for (int y = 2; y <= 77; ++y) {
    EXPECT_EQ(at(screen, 2, y), lightRed);
    EXPECT_EQ(at(screen, 116, y), lightRed);
  }
  EXPECT_EQ(at(screen, 3, 3), 0u);
  EXPECT_EQ(at(screen, 117, 2), 0u);
  // Border in the pen colour, inside in the brush colour, right and bottom edges excluded.
  EXPECT_EQ(at(screen, 200, 200), 0x00FF00u);
  EXPECT_EQ(at(screen, 204, 203), 0x00FF00u);
  EXPECT_EQ(at(screen, 201, 201), 0x0000FFu);
  EXPECT_EQ(at(screen, 203, 202), 0x0000FFu);
  EXPECT_EQ(at(screen, 205, 201), 0u);
  EXPECT_EQ(at(screen, 201, 204), 0u);
  EXPECT_EQ(at(screen, 300, 20), 0xFFFFFFu);
  EXPECT_EQ(at(screen, 365, 142), 0u);  // a line leaves out its last point
  int lit = 0;
  for (int y = 20; y <= 142; ++y)
    for (int x = 300; x <= 365; ++x) lit += at(screen, x, y) != 0;
  EXPECT_EQ(lit, 122);  // one pixel per row of the steeper axis
}

// Counts the pixels of one colour inside the inclusive box, comparing without alpha.
int countColour(const QImage& image, QRect box, QRgb colour) {
  int n = 0;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) n += at(image, x, y) == (colour & 0xFFFFFF);
  return n;
}

TEST(QtCanvas, TextSitsInItsCellsInItsColourAndOpaqueFillsBlack) {
  QtCanvas canvas;
  Surface grey(801, 408);
  // A grey backdrop makes transparent text leave grey between its glyphs, while opaque text shows
  // its black fill.
  std::fill_n(grey.pixels(), grey.pixelCount(), 0x404040u);
  canvas.blit(grey, 0, 0, 801, 408, 0, 0);
  canvas.drawText(FontId::Panel, 100, 50, "Vous \xeates pr\xeat", colorRefFromRgb(255, 255, 128), false);
  canvas.drawText(FontId::Panel, 100, 100, "Joueur", colorRefFromRgb(0, 0, 255), true);
  const QImage screen = canvas.copyScreen();
  QFontMetrics metrics(canvas.font(FontId::Panel));
  // The box measures the same words in UTF-8, so its width matches the text as the canvas shows
  // it.
  const QRect box(100, 50, metrics.horizontalAdvance(QString::fromUtf8("Vous êtes prêt")), 16);
  const int inside = countColour(screen, box, qRgb(255, 255, 128));
  EXPECT_GT(inside, 20);
  // Every pixel of the text colour on the whole screen lies inside the box: the text stays in its
  // cell.
  EXPECT_EQ(countColour(screen, screen.rect(), qRgb(255, 255, 128)), inside);
  // Transparent: the grey stays between the glyphs.
  EXPECT_EQ(at(screen, box.left(), box.top()), 0x404040u);
  const QRect opaqueBox(100, 100, metrics.horizontalAdvance(QStringLiteral("Joueur")), 16);
  EXPECT_GT(countColour(screen, opaqueBox, qRgb(0, 0, 255)), 10);
  // The opaque black fill covers the box up to its bottom-right pixel and stops there; one pixel
  // further right or down is still grey.
  EXPECT_EQ(at(screen, opaqueBox.left(), opaqueBox.top()), 0u);
  EXPECT_EQ(at(screen, opaqueBox.right(), opaqueBox.bottom()), 0u);
  EXPECT_EQ(at(screen, opaqueBox.right() + 1, opaqueBox.bottom()), 0x404040u);
  EXPECT_EQ(at(screen, opaqueBox.left(), opaqueBox.bottom() + 1), 0x404040u);
}

TEST(QtCanvas, CompositionReachesTheScreenOnlyAtItsEnd) {
  QtCanvas canvas;
  int repaints = 0;
  // The hook counts each repaint the canvas requests.
  canvas.setRepaintHook([&] { ++repaints; });
  Surface white(10, 10);
  std::fill_n(white.pixels(), white.pixelCount(), 0xFFFFFFu);
  canvas.beginComposition();
  canvas.blit(white, 0, 0, 10, 10, 50, 50);
  canvas.flushDrawing();
  // Inside a composition a flush neither reaches the screen nor repaints. endComposition shows the
  // drawing and repaints once, and outside a composition every flush repaints.
  EXPECT_EQ(at(canvas.copyScreen(), 55, 55), 0u);
  EXPECT_EQ(repaints, 0);
  canvas.endComposition();
  EXPECT_EQ(at(canvas.copyScreen(), 55, 55), 0xFFFFFFu);
  EXPECT_EQ(repaints, 1);
  canvas.blit(white, 0, 0, 1, 1, 0, 0);
  canvas.flushDrawing();
  EXPECT_EQ(repaints, 2);
}

}  // namespace
}  // namespace pilezo2
