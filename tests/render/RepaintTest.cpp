// A full repaint drawn for real into the screen image: frames, copies of the surfaces,
// and every text inside its character cells in its own colour. Glyph shapes differ
// between machines, so texts are checked by where their colour lands, not by a picture.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "base/Version.h"
#include "render/Colour.h"
#include "render/Renderer.h"
#include "render/qt/QtCanvas.h"

namespace pilezo2 {
namespace {

struct ExpectedText {
  std::string text;  // Windows-1252
  int x, y;
  FontId font;
  ColorRef colour;
};

QRgb rgbOf(ColorRef c) { return qRgb(colorRefRed(c), colorRefGreen(c), colorRefBlue(c)) & 0xFFFFFF; }

// Background channels stay below 0x40, so no panel colour can come from the picture.
Pixel backgroundPixel(int x, int y) { return pixelFromRgb((x * 7) & 0x3F, (y * 5) & 0x3F, (x + y) & 0x3F); }

class RepaintTest : public ::testing::Test {
 protected:
  RepaintTest() : renderer(game, canvas) {
    game.view = &renderer;
    game.log = &renderer;
    Surface& background = renderer.surfaces().background;
    for (int y = 0; y < background.height(); ++y)
      for (int x = 0; x < background.width(); ++x) background.row(y)[x] = backgroundPixel(x, y);
    renderer.setDataFolder("/nonexistent-pilezo2");
    renderer.loadBlockTiles();  // built-in tiles
  }

  QRgb at(int x, int y) const { return screen.pixel(x, y) & 0xFFFFFF; }

  QRect boxOf(const ExpectedText& t) const {
    QString s;
    for (unsigned char c : t.text) s += QChar(char16_t(c == 0xEA ? 0xEA : c));
    return QRect(t.x, t.y, QFontMetrics(canvas.font(t.font)).horizontalAdvance(s), canvas.cellHeight(t.font));
  }

  void expectFrame(int x0, int y0, int x1, int y1, QRgb colour) {
    for (int x = x0; x <= x1; ++x) {
      ASSERT_EQ(at(x, y0), colour) << x << "," << y0;
      ASSERT_EQ(at(x, y1), colour) << x << "," << y1;
    }
    for (int y = y0; y <= y1; ++y) {
      ASSERT_EQ(at(x0, y), colour) << x0 << "," << y;
      ASSERT_EQ(at(x1, y), colour) << x1 << "," << y;
    }
  }

  // Each text shows pixels of its colour inside its cells, and no pixel of a checked
  // colour appears outside the cells of the texts drawn in it.
  void expectTexts(const std::vector<ExpectedText>& texts, const std::vector<ColorRef>& exclusive) {
    for (const ExpectedText& t : texts) {
      const QRect box = boxOf(t);
      int inside = 0;
      for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) inside += at(x, y) == rgbOf(t.colour);
      // Thin log glyphs are mostly blended edges: fewer pixels carry the exact colour.
      EXPECT_GE(inside, t.font == FontId::Log ? 3 : 8) << t.text;
    }
    for (ColorRef colour : exclusive) {
      int outside = 0;
      for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
          if (at(x, y) != rgbOf(colour)) continue;
          bool covered = false;
          for (const ExpectedText& t : texts) covered = covered || (t.colour == colour && boxOf(t).contains(x, y));
          outside += !covered;
        }
      }
      EXPECT_EQ(outside, 0) << std::hex << colour;
    }
  }

  Game game;
  QtCanvas canvas;
  Renderer renderer;
  QImage screen;
};

TEST_F(RepaintTest, SoloGameInProgress) {
  game.local().playing = 1;
  game.local().score = 4321;
  game.local().lines = 12;
  game.local().tetrises = 1;
  game.level = 3;
  game.pieceCounts[2] = 17;
  game.nextKind = 3;
  game.previewCells = pieceCells(3, 0, 0);
  game.piece.kind = 7;
  for (int i = 0; i < 4; ++i) game.piece.cells[i] = {10, 4 + i};
  game.lastGood = game.piece.cells;
  game.well.fill(0);
  for (int c = 1; c <= 5; ++c) game.well[wellIndex(21, c)] = 8;
  game.well[wellIndex(20, 10)] = 2;
  renderer.addMessage("Bienvenue", colorRefFromRgb(255, 0, 255));

  int repaints = 0;
  canvas.setRepaintHook([&] { ++repaints; });
  renderer.repaintAll(true);
  screen = canvas.copyScreen();
  EXPECT_GE(repaints, 1);

  const QRgb white = 0xFFFFFF;
  expectFrame(2, 2, 116, 77, white);
  expectFrame(2, 80, 116, 157, white);
  expectFrame(2, 160, 116, 360, white);
  expectFrame(2, 363, 116, 405, white);
  expectFrame(119, 2, 322, 405, white);
  // The ring of picture between the well frame and the well, and the picture elsewhere.
  for (int y = 3; y < 405; y += 7) EXPECT_EQ(at(120, y), backgroundPixel(120, y)) << y;
  EXPECT_EQ(at(1, 1), backgroundPixel(1, 1));
  EXPECT_EQ(at(10, 120), backgroundPixel(10, 120));
  // The well: garbage row, an S block, the falling I, and the picture in empty cells.
  EXPECT_EQ(at(121 + 10, 4 + 380 + 10), 0x00FF00u);
  EXPECT_EQ(at(121 + 180 + 10, 4 + 360 + 10), 0x00C000u);
  EXPECT_EQ(at(121 + 60 + 10, 4 + 160 + 10), 0xC0C0C0u);
  EXPECT_EQ(at(121 + 10, 4 + 10), backgroundPixel(131, 14));
  EXPECT_EQ(at(121, 4 + 380), white);  // bevel top-left of a tile
  // Next box and icons.
  for (const Cell& cell : game.previewCells) EXPECT_EQ(at(18 + 20 * cell.column + 10, 106 + 20 * cell.row + 10), 0x8080FFu);
  EXPECT_EQ(at(18 + 70, 106 + 30), backgroundPixel(88, 136));
  for (int u = 0; u < 4; ++u) EXPECT_EQ(at(18 + 8 * u + 3, 188 + 144 + 3), 0x00FF00u);
  // Opponents' panel black; log panel framed up to x = 594 in solo play.
  EXPECT_EQ(at(500, 60), 0u);
  expectFrame(325, 145, 594, 405, white);

  const ColorRef rose = kColourPaleRose;
  expectTexts({{"Score  : 004321", 7, 8, FontId::Panel, rose},
               {"Niveau : 03", 7, 22, FontId::Panel, rose},
               {"Lignes : 012", 7, 38, FontId::Panel, rose},
               {"Tetris : 001", 7, 54, FontId::Panel, rose},
               {"Suivant :", 7, 84, FontId::Panel, rose},
               {"Stats :", 7, 164, FontId::Panel, rose},
               {"0000", 64, 188, FontId::Panel, rose},
               {"0000", 64, 212, FontId::Panel, rose},
               {"0017", 64, 236, FontId::Panel, rose},
               {"0000", 64, 260, FontId::Panel, rose},
               {"0000", 64, 284, FontId::Panel, rose},
               {"0000", 64, 308, FontId::Panel, rose},
               {"0000", 64, 332, FontId::Panel, rose},
               {std::string("Pilezo2 ") + kVersion, 8, 368, FontId::Panel, rose},
               {"Version Linux", 16, 382, FontId::Panel, rose},
               {"Bienvenue", 330, 148 + 12 * 20, FontId::Log, colorRefFromRgb(255, 0, 255)}},
              {rose, colorRefFromRgb(255, 0, 255)});
}

TEST_F(RepaintTest, EightPlayerLobby) {
  game.players.maxPlayers = 8;
  game.players.playerCount = 8;
  game.players.nextTarget = 2;  // not playing: every frame stays white
  std::strcpy(game.local().name, "Moi");
  std::vector<ExpectedText> texts;
  for (int s = 1; s < 8; ++s) {
    PlayerEntry& player = game.players.slots[s];
    player.id = std::uint8_t(s);
    const std::string name = "Joueur" + std::to_string(s);
    std::memcpy(player.name, name.c_str(), name.size() + 1);
    player.ready = s % 2;
    player.wins = std::uint16_t(s);
    const ColorRef colour = player.ready ? kColourNameReady : kColourNameWaiting;
    texts.push_back({name, 325 + 68 * (s - 1) + 5, 3, FontId::Panel, colour});
  }
  game.players.slots[3].board[0] = 0x01;
  game.players.slots[3].board[24] = 0x80;
  game.players.slots[5].lost = 1;
  for (int s = 1; s < 8; ++s) renderer.rebuildOpponentBoard(s);
  renderer.addMessage("Joueur7 a rejoint la partie.", colorRefFromRgb(255, 0, 0));

  renderer.repaintAll(true);
  screen = canvas.copyScreen();

  for (int p = 0; p < 7; ++p) expectFrame(325 + 68 * p, 2, 325 + 68 * p + 65, 142, 0xFFFFFF);
  // Slot 3's miniature: top-left cell and bottom-right cell, grey faces.
  const int board3 = 325 + 68 * 2 + 3;
  EXPECT_EQ(at(board3 + 2, 20 + 2), 0x808080u);
  EXPECT_EQ(at(board3 + 57, 20 + 117), 0x808080u);
  EXPECT_EQ(at(board3 + 30, 20 + 60), 0u);
  // The cross over slot 5: both diagonals pass the middle of the frame.
  const int x5 = 325 + 68 * 4;
  EXPECT_EQ(at(x5 + 1, 21), 0xFFFFFFu);
  EXPECT_EQ(at(x5 + 64, 21), 0xFFFFFFu);
  EXPECT_EQ(at(x5 + 10, 21), 0u);
  // The log reaches x = 798 with eight players; the score table replaces the well.
  expectFrame(325, 145, 798, 405, 0xFFFFFF);
  texts.push_back({"SCORES", 145, 50, FontId::Title, kColourScoreCyan});
  texts.push_back({"Vous n'\xeates pas pr\xeat", 150, 350, FontId::Panel, kColourReadyYellow});
  texts.push_back({"ESPACE = changer de statut", 129, 380, FontId::Panel, kColourReadyYellow});
  texts.push_back({"     0 - 000 - Moi", 135, 110, FontId::Panel, kColourScoreCyan});
  for (int s = 1; s < 8; ++s) {
    texts.push_back({"     " + std::to_string(s) + " - 000 - Joueur" + std::to_string(s), 135, 110 + 24 * s,
                     FontId::Panel, kColourScoreCyan});
  }
  texts.push_back({"Joueur7 a rejoint la partie.", 330, 148 + 12 * 20, FontId::Log, colorRefFromRgb(255, 0, 0)});
  expectTexts(texts, {kColourScoreCyan, kColourReadyYellow, kColourNameReady, kColourNameWaiting,
                      colorRefFromRgb(255, 0, 0)});
  // Names are opaque: black cells behind them.
  EXPECT_EQ(at(325 + 5, 3), 0u);
  // The well area shows only the picture under the table.
  EXPECT_EQ(at(125, 300), backgroundPixel(125, 300));
}

TEST_F(RepaintTest, DrawingFromSeveralThreadsStaysWhole) {
  // Log lines, opponents and piece moves from other threads while the window thread
  // repaints: each sequence runs whole, so the last repaint shows every frame intact
  // and nothing waits forever.
  game.players.maxPlayers = 4;
  game.players.playerCount = 3;
  for (int s = 1; s < 3; ++s) game.players.slots[s].id = std::uint8_t(s);
  game.local().playing = 1;
  game.piece.kind = 7;
  for (int i = 0; i < 4; ++i) game.piece.cells[i] = {10, 4 + i};
  game.lastGood = game.piece.cells;
  std::vector<std::thread> threads;
  threads.emplace_back([&] {
    for (int i = 0; i < 40; ++i) renderer.repaintAll(i % 2 == 0);
  });
  threads.emplace_back([&] {
    for (int i = 0; i < 200; ++i) renderer.addMessage("Joueur1 : salut tout le monde", kColourWhite);
  });
  threads.emplace_back([&] {
    for (int i = 0; i < 200; ++i) {
      renderer.rebuildOpponentBoard(1 + i % 2);
      renderer.drawOpponents();
    }
  });
  for (auto& thread : threads) thread.join();
  renderer.repaintAll(false);
  screen = canvas.copyScreen();
  expectFrame(119, 2, 322, 405, 0xFFFFFF);
  expectFrame(325, 2, 390, 142, 0xFFFFFF);
  expectFrame(325, 145, 594, 405, 0xFFFFFF);
}

}  // namespace
}  // namespace pilezo2
