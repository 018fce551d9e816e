#include "render/qt/QtCanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "render/Colour.h"
#include "base/text/Cp1252.h"

namespace pilezo2 {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;  // Format_RGB32 wants the top byte set
constexpr int kPanelCell = 16, kTitleCell = 48, kLogCell = 14;
// The panels and the log are laid out for characters 7 pixels wide: the score lines
// must stay inside the 108 pixels the score panel erases, a log line of 37 characters
// inside the 594-pixel panel. Courier's natural advance at these heights is 8 pixels or
// more, which would run texts over the frames and leave unerased digits beside them,
// so those two fonts are narrowed to fit. The titles keep their natural width, which
// centres "PAUSE" in the well.
constexpr int kNarrowAdvance = 7;

QRgb toQRgb(ColorRef colour) {
  return qRgb(colorRefRed(colour), colorRefGreen(colour), colorRefBlue(colour));
}

QString toQString(const char* text) {
  QString out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    out += QChar(char16_t(cp1252ToUnicode(*p)));
  }
  return out;
}

// "Courier New" (Liberation Mono on Linux) at the largest pixel size whose ascent plus
// descent fits the cell height the layout was made for; narrowed when `maxAdvance` is set.
QFont cellFont(int cellHeight, bool bold, int maxAdvance) {
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  font.setStyleStrategy(QFont::PreferAntialias);
  for (int size = cellHeight; size > 1; --size) {
    font.setPixelSize(size);
    QFontMetrics metrics(font);
    if (metrics.ascent() + metrics.descent() <= cellHeight) break;
  }
  if (maxAdvance <= 0) return font;
  const qreal natural = QFontMetricsF(font).horizontalAdvance(QLatin1Char('0'));
  if (natural > maxAdvance) {
    font.setStretch(std::max(1, int(100.0 * maxAdvance / natural)));
  }
  // Where stretching is not honoured, pull the characters together instead.
  const qreal advance = QFontMetricsF(font).horizontalAdvance(QLatin1Char('0'));
  if (advance > maxAdvance) font.setLetterSpacing(QFont::AbsoluteSpacing, maxAdvance - advance);
  return font;
}

}  // namespace

QtCanvas::QtCanvas()
    : screen_(kScreenWidth, kScreenHeight, QImage::Format_RGB32),
      composition_(kScreenWidth, kScreenHeight, QImage::Format_RGB32) {
  screen_.fill(Qt::black);
  composition_.fill(Qt::black);
  const int cells[3] = {kPanelCell, kTitleCell, kLogCell};
  const bool bold[3] = {true, true, false};
  const int maxAdvance[3] = {kNarrowAdvance, 0, kNarrowAdvance};
  for (int i = 0; i < 3; ++i) {
    fonts_[i].font = cellFont(cells[i], bold[i], maxAdvance[i]);
    fonts_[i].cellHeight = cells[i];
    fonts_[i].ascent = QFontMetrics(fonts_[i].font).ascent();
  }
}

void QtCanvas::setRepaintHook(std::function<void()> hook) {
  std::lock_guard<std::recursive_mutex> hold(drawingLock());
  repaintHook_ = std::move(hook);
}

QImage QtCanvas::copyScreen() {
  std::lock_guard<std::recursive_mutex> hold(drawingLock());
  return screen_.copy();
}

// Rows of pixels straight into the image: exact, and far cheaper than a painter for the
// many small copies of a piece move. Clipped to both pictures.
void QtCanvas::blit(const Surface& source, int sx, int sy, int w, int h, int dx, int dy) {
  if (sx < 0) { w += sx; dx -= sx; sx = 0; }
  if (sy < 0) { h += sy; dy -= sy; sy = 0; }
  if (dx < 0) { w += dx; sx -= dx; dx = 0; }
  if (dy < 0) { h += dy; sy -= dy; dy = 0; }
  w = std::min({w, source.width() - sx, target_->width() - dx});
  h = std::min({h, source.height() - sy, target_->height() - dy});
  if (w <= 0 || h <= 0) return;
  uchar* bits = target_->bits();
  const qsizetype stride = target_->bytesPerLine();
  for (int r = 0; r < h; ++r) {
    const Pixel* from = source.row(sy + r) + sx;
    auto* to = reinterpret_cast<std::uint32_t*>(bits + stride * (dy + r)) + dx;
    for (int i = 0; i < w; ++i) to[i] = from[i] | kOpaque;
  }
}

void QtCanvas::drawText(FontId font, int x, int y, const char* text, ColorRef colour, bool opaque) {
  if (text == nullptr || *text == '\0') return;
  const FontSetup& setup = fonts_[int(font)];
  const QString string = toQString(text);
  std::optional<QPainter> own;
  QPainter* painter = nullptr;
  if (target_ == &composition_ && compositionPainter_) {
    painter = &*compositionPainter_;
  } else {
    painter = &own.emplace(target_);
  }
  painter->setFont(setup.font);
  if (opaque) {
    const int width = QFontMetrics(setup.font).horizontalAdvance(string);
    painter->fillRect(x, y, width, setup.cellHeight, Qt::black);
  }
  painter->setPen(QColor(toQRgb(colour)));
  painter->drawText(x, y + setup.ascent, string);
}

void QtCanvas::selectPenBrush(ColorRef brush, ColorRef pen) {
  rememberedPenBrushes_.push_back(current_);
  current_ = {brush, pen};
}

void QtCanvas::releasePenBrush() {
  if (rememberedPenBrushes_.empty()) return;
  current_ = rememberedPenBrushes_.back();
  rememberedPenBrushes_.pop_back();
}

void QtCanvas::fillPixels(int x0, int y0, int x1, int y1, ColorRef colour) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, target_->width());
  y1 = std::min(y1, target_->height());
  if (x0 >= x1 || y0 >= y1) return;
  const std::uint32_t value = toQRgb(colour);
  for (int y = y0; y < y1; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(target_->scanLine(y));
    std::fill(row + x0, row + x1, value);
  }
}

// A border in the pen colour and the inside in the brush colour.
void QtCanvas::fillRect(int x0, int y0, int x1, int y1) {
  fillPixels(x0, y0, x1, y1, current_.pen);
  if (x1 - x0 > 2 && y1 - y0 > 2) fillPixels(x0 + 1, y0 + 1, x1 - 1, y1 - 1, current_.brush);
}

// Lines leave out their last point, so a closed outline draws each corner once.
void QtCanvas::plotLine(int x0, int y0, int x1, int y1, ColorRef colour) {
  const std::uint32_t value = toQRgb(colour);
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  const int width = target_->width(), height = target_->height();
  while (x0 != x1 || y0 != y1) {
    if (x0 >= 0 && y0 >= 0 && x0 < width && y0 < height) {
      reinterpret_cast<std::uint32_t*>(target_->scanLine(y0))[x0] = value;
    }
    const int twice = 2 * error;
    if (twice >= dy) { error += dy; x0 += sx; }
    if (twice <= dx) { error += dx; y0 += sy; }
  }
}

void QtCanvas::drawOutline(const Point (&points)[5]) {
  for (int i = 0; i < 4; ++i) plotLine(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, current_.pen);
}

void QtCanvas::drawLine(int x0, int y0, int x1, int y1) { plotLine(x0, y0, x1, y1, current_.pen); }

void QtCanvas::beginComposition() {
  rememberedTargets_.push_back(target_);
  target_ = &composition_;
  if (!compositionPainter_) compositionPainter_.emplace(&composition_);
}

void QtCanvas::endComposition() {
  if (rememberedTargets_.empty()) return;
  target_ = rememberedTargets_.back();
  rememberedTargets_.pop_back();
  if (target_ != &composition_) {
    compositionPainter_.reset();
    std::memcpy(target_->bits(), composition_.constBits(), std::size_t(composition_.sizeInBytes()));
  }
  flushDrawing();
}

void QtCanvas::flushDrawing() {
  if (target_ == &screen_ && repaintHook_) repaintHook_();
}

}  // namespace pilezo2
