#pragma once
// The drawing target as the panels see it: the window's picture, or the off-screen
// composition during a full repaint. The Qt backend implements it; tests record it.
#include <mutex>

#include "engine/Ports.h"
#include "render/Geometry.h"
#include "render/Surface.h"

namespace pilezo2 {

class Canvas {
 public:
  virtual ~Canvas() = default;

  // Copies the w x h rectangle of `source` at (sx, sy) onto the target at (dx, dy).
  virtual void blit(const Surface& source, int sx, int sy, int w, int h, int dx, int dy) = 0;
  // The text's character cells have their top-left at (x, y); opaque fills them black.
  virtual void drawText(FontId font, int x, int y, const char* text, ColorRef colour, bool opaque) = 0;
  virtual void selectPenBrush(ColorRef brush, ColorRef pen) = 0;
  virtual void releasePenBrush() = 0;
  // Covers x0..x1-1 and y0..y1-1: a pen-coloured border around a brush-coloured inside.
  virtual void fillRect(int x0, int y0, int x1, int y1) = 0;
  virtual void drawOutline(const Point (&points)[5]) = 0;
  virtual void drawLine(int x0, int y0, int x1, int y1) = 0;
  virtual void beginComposition() = 0;
  // Copies the whole composition onto the remembered target and makes it current.
  virtual void endComposition() = 0;
  virtual void flushDrawing() = 0;

  // Held for each whole drawing sequence, by any thread; recursive because sequences
  // nest (a full repaint draws every panel).
  std::recursive_mutex& drawingLock() { return drawingLock_; }

 private:
  std::recursive_mutex drawingLock_;
};

}  // namespace pilezo2
