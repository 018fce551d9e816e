/*
 * Each drawing override appends one DrawCall to calls and fills only the fields its kind uses.
 * selectPenBrush and releasePenBrush record nothing: they keep a stack of the colours they
 * replace, so fills, outlines and lines record the colours current when they were drawn.
 * penBrushDepth counts selections minus releases. of and textCall search the record.
 */
#include "tests/render/RecordingCanvas.h"

namespace pilezo2::testing {
namespace {
// Fields the kind does not use keep DrawCall's defaults.
DrawCall make(DrawCall::Kind kind) {
  DrawCall call;
  call.kind = kind;
  return call;
}
}  // namespace

void RecordingCanvas::blit(const Surface& source, int sx, int sy, int w, int h, int dx, int dy) {
  DrawCall call = make(DrawCall::Blit);
  // Stores the surface's address, not its pixels, so the source must outlive the record for the
  // pointer to be used.
  call.surface = &source;
  call.source = {sx, sy, w, h};
  call.x = dx;
  call.y = dy;
  calls.push_back(call);
}

void RecordingCanvas::drawText(FontId font, int x, int y, const char* text, ColorRef colour, bool opaque) {
  DrawCall call = make(DrawCall::Text);
  call.font = font;
  call.x = x;
  call.y = y;
  // The text is copied into a std::string, so the caller's buffer may change afterwards.
  call.text = text;
  call.colour = colour;
  call.opaque = opaque;
  calls.push_back(call);
}

void RecordingCanvas::selectPenBrush(ColorRef brush, ColorRef pen) {
  // Saves the replaced pair so the matching release restores it; each release must follow a
  // select.
  stack_.emplace_back(brush_, pen_);
  brush_ = brush;
  pen_ = pen;
  ++penBrushDepth;
}

void RecordingCanvas::releasePenBrush() {
  brush_ = stack_.back().first;
  pen_ = stack_.back().second;
  stack_.pop_back();
  --penBrushDepth;
}

void RecordingCanvas::fillRect(int x0, int y0, int x1, int y1) {
  DrawCall call = make(DrawCall::Fill);
  // A fill records both colours, the pen in colour and the brush in brush; outlines and lines
  // record only the pen.
  call.points = {{x0, y0}, {x1, y1}};
  call.colour = pen_;
  call.brush = brush_;
  calls.push_back(call);
}

void RecordingCanvas::drawOutline(const Point (&points)[5]) {
  DrawCall call = make(DrawCall::Outline);
  call.points.assign(points, points + 5);
  call.colour = pen_;
  calls.push_back(call);
}

void RecordingCanvas::drawLine(int x0, int y0, int x1, int y1) {
  DrawCall call = make(DrawCall::Line);
  call.points = {{x0, y0}, {x1, y1}};
  call.colour = pen_;
  calls.push_back(call);
}

void RecordingCanvas::beginComposition() { calls.push_back(make(DrawCall::BeginComposition)); }
void RecordingCanvas::endComposition() { calls.push_back(make(DrawCall::EndComposition)); }
void RecordingCanvas::flushDrawing() { calls.push_back(make(DrawCall::Flush)); }

std::vector<DrawCall> RecordingCanvas::of(DrawCall::Kind kind) const {
  std::vector<DrawCall> out;
  for (const auto& call : calls)
    if (call.kind == kind) out.push_back(call);
  return out;
}

// Returns the first text call whose text matches exactly, or null. The pointer points into calls
// and goes stale once calls grows or is cleared.
const DrawCall* RecordingCanvas::textCall(const std::string& text) const {
  for (const auto& call : calls)
    if (call.kind == DrawCall::Text && call.text == text) return &call;
  return nullptr;
}

}  // namespace pilezo2::testing
