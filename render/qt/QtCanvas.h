#pragma once
// The drawing target on Linux: an 801 x 408 "screen" image that the window's paint event
// copies, and a composition image of the same size for full repaints. Both are QImages,
// so any thread may draw on them; every access goes under the canvas's drawing lock.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <functional>
#include <optional>
#include <vector>

#include "render/Canvas.h"

namespace pilezo2 {

class QtCanvas final : public Canvas {
 public:
  // Needs a QGuiApplication for the fonts.
  QtCanvas();

  // Called by flushDrawing and after a full repaint when the screen image changed. The
  // window installs a hook that asks its thread to repaint later (queued, coalesced);
  // it must never block, and a paint event must only copy the screen image, not draw.
  void setRepaintHook(std::function<void()> hook);
  // The window's picture. Read it with drawingLock() held.
  const QImage& screenImage() const { return screen_; }
  // A deep copy taken under the lock, for tests and screenshots.
  QImage copyScreen();
  // Cell height, ascent and pixel size chosen for a font.
  int cellHeight(FontId font) const { return fonts_[int(font)].cellHeight; }
  int ascent(FontId font) const { return fonts_[int(font)].ascent; }
  const QFont& font(FontId font) const { return fonts_[int(font)].font; }

  void blit(const Surface& source, int sx, int sy, int w, int h, int dx, int dy) override;
  void drawText(FontId font, int x, int y, const char* text, ColorRef colour, bool opaque) override;
  void selectPenBrush(ColorRef brush, ColorRef pen) override;
  void releasePenBrush() override;
  void fillRect(int x0, int y0, int x1, int y1) override;
  void drawOutline(const Point (&points)[5]) override;
  void drawLine(int x0, int y0, int x1, int y1) override;
  void beginComposition() override;
  void endComposition() override;
  void flushDrawing() override;

 private:
  struct FontSetup {
    QFont font;
    int cellHeight = 0;
    int ascent = 0;
  };
  struct PenBrush {
    ColorRef brush = 0;
    ColorRef pen = 0;
  };
  void fillPixels(int x0, int y0, int x1, int y1, ColorRef colour);
  void plotLine(int x0, int y0, int x1, int y1, ColorRef colour);

  QImage screen_;
  QImage composition_;
  QImage* target_ = &screen_;
  // Open for the whole of a composition: a full repaint draws dozens of texts, and the
  // composition image is never shared, so writing its pixels directly meanwhile is safe.
  std::optional<QPainter> compositionPainter_;
  std::vector<QImage*> rememberedTargets_;
  FontSetup fonts_[3];
  PenBrush current_;
  std::vector<PenBrush> rememberedPenBrushes_;
  std::function<void()> repaintHook_;
};

}  // namespace pilezo2
