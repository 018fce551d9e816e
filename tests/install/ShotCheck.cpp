// shot-check SHOT.png BACKGROUND.gif [TILES.gif]
// Tells whether a picture of the game view shows this background and, when given, these
// block tiles: the share of the view's pixels equal to the background's, and whether any
// tile appears whole somewhere in the picture. Exit 0 when both hold, 1 otherwise.
#include <QImage>
#include <cstdio>
#include <string>

#include "render/GifDecoder.h"
#include "render/Surface.h"

namespace {

using pilezo2::Pixel;
using pilezo2::Surface;

constexpr int kBackgroundWidth = 325;
constexpr int kBackgroundHeight = 408;
constexpr int kTile = 20;
constexpr int kTileCount = 8;
// Panels, frames and texts cover part of the background; most of it shows.
constexpr double kLeastBackgroundShare = 0.5;

Pixel pixelOf(const QImage& image, int x, int y) {
  return reinterpret_cast<const Pixel*>(image.constScanLine(y))[x] & 0xFFFFFF;
}

double backgroundShare(const QImage& shot, const Surface& background) {
  const int w = std::min(shot.width(), kBackgroundWidth), h = std::min(shot.height(), kBackgroundHeight);
  long same = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) same += pixelOf(shot, x, y) == background.at(x, y);
  }
  return double(same) / (double(kBackgroundWidth) * kBackgroundHeight);
}

bool tileAt(const QImage& shot, const Surface& tiles, int k, int x0, int y0) {
  for (int y = 0; y < kTile; ++y) {
    for (int x = 0; x < kTile; ++x) {
      if (pixelOf(shot, x0 + x, y0 + y) != tiles.at(x, k * kTile + y)) return false;
    }
  }
  return true;
}

int tilesShown(const QImage& shot, const Surface& tiles) {
  int found = 0;
  for (int k = 0; k < kTileCount; ++k) {
    bool seen = false;
    for (int y = 0; !seen && y + kTile <= shot.height(); ++y) {
      for (int x = 0; !seen && x + kTile <= shot.width(); ++x) seen = tileAt(shot, tiles, k, x, y);
    }
    found += seen;
  }
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s SHOT.png BACKGROUND.gif [TILES.gif]\n", argv[0]);
    return 2;
  }
  const QImage shot = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
  if (shot.isNull()) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }
  Surface background(kBackgroundWidth, kBackgroundHeight);
  if (pilezo2::loadGif(argv[2], background) == 0) {
    std::fprintf(stderr, "cannot read %s\n", argv[2]);
    return 2;
  }
  const double share = backgroundShare(shot, background);
  std::printf("background: %.0f%% of the view\n", share * 100);
  bool ok = share >= kLeastBackgroundShare;
  if (argc > 3) {
    Surface tiles(kTile, kTile * kTileCount);
    if (pilezo2::loadGif(argv[3], tiles) == 0) {
      std::fprintf(stderr, "cannot read %s\n", argv[3]);
      return 2;
    }
    const int shown = tilesShown(shot, tiles);
    std::printf("tiles: %d of %d shown whole\n", shown, kTileCount);
    ok = ok && shown > 0;
  }
  return ok ? 0 : 1;
}
