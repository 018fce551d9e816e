#include "render/Renderer.h"

#include "engine/Engine.h"
#include "render/SurfaceOps.h"

namespace pilezo2 {

Renderer::Renderer(Game& game, Canvas& canvas)
    : game_(game), canvas_(canvas), refreshGameView_([this] { drawGameView(game_); }) {}

void Renderer::resetWellSurface() {
  Sequence hold(drawingLock());
  copyRegion(surfaces_.well, surfaces_.background, kWellX, kWellY, kWellWidth, kWellHeight);
  ghost_.shown = false;  // gone with everything else
}

namespace {
// Cells above or left of the visible well belong to no picture: nothing to do. Cells
// past the well and values outside the tile sheet are refused too, so a damaged
// position can never write outside the surfaces.
bool insideWell(int u, int v) { return u >= 0 && v >= 0 && u < kVisibleColumns && v < kVisibleRows; }
bool isTile(std::uint8_t tile) { return tile >= 1 && tile <= kTileCount; }
}  // namespace

void Renderer::restoreWellCell(int u, int v) {
  if (!insideWell(u, v)) return;
  Sequence hold(drawingLock());
  copyRect(surfaces_.well, kCellSize * u, kCellSize * v, surfaces_.background, kWellX + kCellSize * u,
           kWellY + kCellSize * v, kCellSize, kCellSize);
}

void Renderer::drawWellCell(int u, int v, std::uint8_t tile) {
  if (!insideWell(u, v) || !isTile(tile)) return;
  Sequence hold(drawingLock());
  copyRect(surfaces_.well, kCellSize * u, kCellSize * v, surfaces_.tileSheet, 0, kCellSize * (tile - 1),
           kCellSize, kCellSize);
}

void Renderer::drawNextCell(int u, int v, std::uint8_t tile) {
  if (u < 0 || v < 0 || u >= kNextWidth / kCellSize || v >= kNextHeight / kCellSize || !isTile(tile)) return;
  Sequence hold(drawingLock());
  copyRect(surfaces_.next, kCellSize * u, kCellSize * v, surfaces_.tileSheet, 0, kCellSize * (tile - 1),
           kCellSize, kCellSize);
}

// The screen image is seen only when the window repaints, so a copy onto it ends with a
// flush; the window coalesces them, and during a full repaint they do nothing.
void Renderer::presentWell() {
  Sequence hold(drawingLock());
  canvas_.blit(surfaces_.well, 0, 0, kWellWidth, kWellHeight, kWellX, kWellY);
  canvas_.flushDrawing();
}

void Renderer::presentSurface(const Surface& surface, int x, int y) {
  Sequence hold(drawingLock());
  canvas_.blit(surface, 0, 0, surface.width(), surface.height(), x, y);
}

void Renderer::restoreBackgroundRect(int x, int y, int w, int h) {
  Sequence hold(drawingLock());
  canvas_.blit(surfaces_.background, x, y, w, h, x, y);
}

void Renderer::drawText(FontId font, int x, int y, const char* text, ColorRef colour, bool opaque) {
  Sequence hold(drawingLock());
  canvas_.drawText(font, x, y, text, colour, opaque);
}

void Renderer::flushDrawing() {
  Sequence hold(drawingLock());
  canvas_.flushDrawing();
}

}  // namespace pilezo2
