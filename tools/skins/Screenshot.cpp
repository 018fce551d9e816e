// pilezo2-skin-screenshot: the game's own full repaint of a solo game in progress, with a
// chosen background and block skin, saved as a PNG. For judging a skin as a player sees
// it, texts and all.
//
//   pilezo2-skin-screenshot --root DIR --image NAME --blocks NAME --out FILE.png
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/Engine.h"
#include "render/Renderer.h"
#include "render/qt/QtCanvas.h"

namespace {

// Skin names are given in UTF-8 and kept in Windows-1252 like the settings file.
void setName(char (&field)[64], const char* utf8) {
  const QByteArray latin = QString::fromUtf8(utf8).toLatin1();
  std::snprintf(field, sizeof field, "%s", latin.constData());
}

// A game some minutes in: a stack with holes, a falling piece, counters and a log line.
void setUpGame(pilezo2::Game& game) {
  using namespace pilezo2;
  game.local().playing = 1;
  game.local().score = 18240;
  game.local().lines = 37;
  game.local().tetrises = 2;
  game.level = 4;
  const int counts[kKindCount] = {14, 11, 16, 9, 13, 12, 15};
  for (int k = 0; k < kKindCount; ++k) game.pieceCounts[k] = static_cast<std::uint16_t>(counts[k]);
  game.nextKind = 2;
  game.previewCells = pieceCells(2, 0, 0);
  game.piece.kind = 3;
  game.piece.cells = pieceCells(3, 8, 5);
  game.lastGood = game.piece.cells;
  const char* rows[] = {"7.........", "7.4...1...", "744..11.66", "5442.22.26",
                        "5114411526", "8888.88888", "88888.8888"};
  for (int r = 0; r < 7; ++r) {
    for (int c = 0; c < 10; ++c) {
      if (rows[r][c] != '.') game.well[wellIndex(15 + r, c + 1)] = static_cast<std::uint8_t>(rows[r][c] - '0');
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const char* root = ".";
  const char* image = "Espace";
  const char* blocks = "D\xc3\xa9grad\xc3\xa9s";
  const char* out = "ecran.png";
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--root") == 0) root = argv[i + 1];
    else if (std::strcmp(argv[i], "--image") == 0) image = argv[i + 1];
    else if (std::strcmp(argv[i], "--blocks") == 0) blocks = argv[i + 1];
    else if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
  }
  QGuiApplication app(argc, argv);
  pilezo2::Game game;
  pilezo2::QtCanvas canvas;
  pilezo2::Renderer renderer(game, canvas);
  game.view = &renderer;
  game.log = &renderer;
  setName(game.settings.image, image);
  setName(game.settings.blocks, blocks);
  renderer.setDataFolder(root);
  renderer.loadBackground();
  renderer.loadBlockTiles();
  setUpGame(game);
  renderer.addMessage("Bienvenue dans Pilezo2", 0xC0C0C0);
  renderer.repaintAll(true);
  const QImage screen = canvas.copyScreen().copy(0, 0, 325, 408);
  if (!screen.save(QString::fromUtf8(out), "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", out);
    return 1;
  }
  return 0;
}
