#pragma once
// A canvas that writes down what is drawn, for tests of what the panels ask for.
#include <string>
#include <vector>

#include "render/Canvas.h"

namespace pilezo2::testing {

struct DrawCall {
  enum Kind { Blit, Text, Fill, Outline, Line, BeginComposition, EndComposition, Flush } kind = Flush;
  const Surface* surface = nullptr;
  Rect source;            // Blit
  int x = 0, y = 0;       // Blit destination, Text position
  std::vector<Point> points;  // Fill (two corners), Outline (five), Line (two)
  std::string text;
  FontId font = FontId::Panel;
  ColorRef colour = 0;    // text colour or pen
  ColorRef brush = 0;
  bool opaque = false;
};

class RecordingCanvas final : public Canvas {
 public:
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

  std::vector<DrawCall> calls;
  int penBrushDepth = 0;

  std::vector<DrawCall> of(DrawCall::Kind kind) const;
  const DrawCall* textCall(const std::string& text) const;

 private:
  std::vector<std::pair<ColorRef, ColorRef>> stack_;
  ColorRef brush_ = 0, pen_ = 0;
};

}  // namespace pilezo2::testing
