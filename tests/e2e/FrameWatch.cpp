// Reads what the real program's window shows on the X display, frame after frame, and
// says whether the moments a player must see reached the screen:
//   e2e_frame_watch clear WINDOW SECONDS     a row emptying from the middle outwards
//   e2e_frame_watch gameover WINDOW SECONDS  the well filling from the bottom, then the
//                                            filled well with a dark-red "GAME OVER",
//                                            all before the top-ten table
//   e2e_frame_watch cells WINDOW             how many cells of the well hold a block
//   e2e_frame_watch label WINDOW FILE.png    the next-piece label's strip, saved
// The two watches print "watching" once they have read their first frame.
// The game must run with no background picture and the built-in block tiles: empty
// cells are black, the garbage face is pure green. Exit 0 when seen, 1 when not.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

constexpr QRgb kWhite = 0xFFFFFF, kBlack = 0x000000;
constexpr QRgb kGarbageFace = 0x00FF00;  // built-in tile 8
constexpr QRgb kDarkRed = 0x7F0000;      // "GAME OVER"
constexpr QRgb kCyan = 0x00FFFF;         // the table's title
constexpr int kWellX = 121, kWellY = 4, kCell = 20, kColumns = 10, kRows = 20;
constexpr int kGrabPauseMs = 3;  // leaves the game most of the machine
// Enough pixels of a colour to be a text, not a stray edge.
constexpr int kTextPixels = 40;

QRgb rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

struct Frame {
  QImage image;
  QPoint view;  // the game view's top-left inside the window
  QRgb at(int x, int y) const { return rgb(image, view.x() + x, view.y() + y); }
};

// The game view is found by the well's white frame (119,2)-(322,405).
std::optional<QPoint> findView(const QImage& image) {
  for (int oy = 0; oy + 408 <= image.height(); ++oy) {
    for (int ox = 0; ox + 325 <= image.width(); ++ox) {
      auto white = [&](int x, int y) { return rgb(image, ox + x, oy + y) == kWhite; };
      if (white(119, 2) && white(322, 2) && white(119, 405) && white(322, 405) && white(220, 2) &&
          white(119, 200) && white(322, 200) && white(220, 405) && white(2, 2) && white(116, 77)) {
        return QPoint(ox, oy);
      }
    }
  }
  return std::nullopt;
}

std::optional<Frame> grab(WId window) {
  QImage image = QGuiApplication::primaryScreen()->grabWindow(window).toImage();
  if (image.isNull()) return std::nullopt;
  const std::optional<QPoint> view = findView(image);
  if (!view) return std::nullopt;
  return Frame{std::move(image), *view};
}

QPoint cellCentre(int u, int v) { return {kWellX + kCell * u + kCell / 2, kWellY + kCell * v + kCell / 2}; }

bool cellEmpty(const Frame& f, int u, int v) {
  const QPoint c = cellCentre(u, v);
  return f.at(c.x(), c.y()) == kBlack;
}

// A garbage tile, also where the texts drawn over the filled well cover most of it.
bool cellGarbage(const Frame& f, int u, int v) {
  const int x = kWellX + kCell * u, y = kWellY + kCell * v;
  for (int dy = 2; dy < kCell - 2; ++dy)
    for (int dx = 2; dx < kCell - 2; ++dx)
      if (f.at(x + dx, y + dy) == kGarbageFace) return true;
  return false;
}

bool rowGarbage(const Frame& f, int v) {
  for (int u = 0; u < kColumns; ++u)
    if (!cellGarbage(f, u, v)) return false;
  return true;
}

int pixelsOf(const Frame& f, QRgb colour, int x0, int y0, int x1, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) count += f.at(x, y) == colour;
  return count;
}

// A row caught inside the clear: the middle 2k + 2 cells gone, the others still there.
bool rowHalfCleared(const Frame& f, int v) {
  for (int k = 0; k < 4; ++k) {
    bool match = true;
    for (int u = 0; u < kColumns && match; ++u) {
      const bool gone = u >= 4 - k && u <= 5 + k;
      match = gone ? cellEmpty(f, u, v) : !cellEmpty(f, u, v);
    }
    if (match) return true;
  }
  return false;
}

// For a person looking at what was seen: with $FRAME_WATCH_KEEP naming a folder, the
// frame that decided goes there as MODE.png.
void keepForLooking(const QImage& image, const char* mode) {
  const char* folder = std::getenv("FRAME_WATCH_KEEP");
  if (folder == nullptr || *folder == '\0' || image.isNull()) return;
  image.save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(mode) + QLatin1String(".png"), "PNG");
}

// Whoever waits for the watch to begin before acting reads this line.
void announceWatching() {
  std::printf("watching\n");
  std::fflush(stdout);
}

int watchClear(WId window, int seconds) {
  QElapsedTimer clock;
  clock.start();
  int frames = 0;
  while (clock.elapsed() < seconds * 1000) {
    if (const std::optional<Frame> f = grab(window)) {
      if (++frames == 1) announceWatching();
      for (int v = 0; v < kRows; ++v) {
        if (rowHalfCleared(*f, v)) {
          keepForLooking(f->image, "clear");
          std::printf("clear: row %d half emptied at frame %d (%lld ms)\n", v, frames,
                      static_cast<long long>(clock.elapsed()));
          return 0;
        }
      }
    }
    QThread::msleep(kGrabPauseMs);
  }
  std::printf("clear: no row seen emptying in %d frames\n", frames);
  return 1;
}

int watchGameOver(WId window, int seconds) {
  QElapsedTimer clock;
  clock.start();
  int frames = 0, partial = 0, filledWithText = 0, deepestPartial = 0;
  bool playing = false;  // the table of the start-up is up until the game begins
  QImage lastOfGame, lastFilled;
  qint64 textFrom = -1, textTo = -1;
  while (clock.elapsed() < seconds * 1000) {
    const std::optional<Frame> f = grab(window);
    if (!f) {
      QThread::msleep(kGrabPauseMs);
      continue;
    }
    if (++frames == 1) announceWatching();
    const bool table = pixelsOf(*f, kCyan, 140, 50, 320, 100) >= kTextPixels;
    playing = playing || !table;
    if (table && playing) {
      keepForLooking(lastFilled.isNull() ? lastOfGame : lastFilled, "gameover");
      std::printf("gameover: %d frames; %d of a partial fill (down to %d rows), %d filled with \"GAME OVER\""
                  " (shown %lld ms), then the table\n",
                  frames, partial, deepestPartial, filledWithText, static_cast<long long>(textTo - textFrom));
      return partial > 0 && filledWithText > 0 ? 0 : 1;
    }
    if (table) {
      QThread::msleep(kGrabPauseMs);
      continue;
    }
    lastOfGame = f->image;
    int filled = 0;
    while (filled < kRows && rowGarbage(*f, kRows - 1 - filled)) ++filled;
    const bool text = pixelsOf(*f, kDarkRed, 165, 165, 321, 260) >= kTextPixels;
    if (filled > 0 && filled < kRows && !text) {
      ++partial;
      if (filled > deepestPartial) deepestPartial = filled;
    }
    if (filled == kRows && text) {
      ++filledWithText;
      if (textFrom < 0) textFrom = clock.elapsed();
      textTo = clock.elapsed();
      lastFilled = f->image;
    }
    QThread::msleep(kGrabPauseMs);
  }
  std::printf("gameover: no table within %d s (%d frames; %d partial, %d filled with text)\n", seconds, frames,
              partial, filledWithText);
  return 1;
}

int countCells(WId window) {
  const std::optional<Frame> f = grab(window);
  if (!f) return 1;
  int cells = 0;
  for (int v = 0; v < kRows; ++v)
    for (int u = 0; u < kColumns; ++u) cells += !cellEmpty(*f, u, v);
  std::printf("%d\n", cells);
  return 0;
}

// Inside the next-piece frame, above its box.
int saveLabel(WId window, const char* file) {
  const std::optional<Frame> f = grab(window);
  if (!f) return 1;
  return f->image.copy(f->view.x() + 3, f->view.y() + 81, 113, 24).save(QString::fromLocal8Bit(file), "PNG") ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s clear|gameover|cells|label WINDOW [SECONDS|FILE]\n", argv[0]);
    return 2;
  }
  QGuiApplication app(argc, argv);
  if (QGuiApplication::primaryScreen() == nullptr) return 2;
  const WId window = static_cast<WId>(std::strtoull(argv[2], nullptr, 0));
  const char* mode = argv[1];
  const int seconds = argc > 3 ? std::atoi(argv[3]) : 10;
  if (std::strcmp(mode, "clear") == 0) return watchClear(window, seconds);
  if (std::strcmp(mode, "gameover") == 0) return watchGameOver(window, seconds);
  if (std::strcmp(mode, "cells") == 0) return countCells(window);
  if (std::strcmp(mode, "label") == 0 && argc > 3) return saveLabel(window, argv[3]);
  return 2;
}
