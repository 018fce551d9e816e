// Texts are antialiased: drawn twice at one place without what lay under them put back,
// their blended edges blend again and the text grows bolder. Every panel that redraws
// its texts in place must leave the screen exactly as its first drawing did.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "render/Colour.h"
#include "render/Renderer.h"
#include "render/qt/QtCanvas.h"

namespace pilezo2 {
namespace {

// A picture with detail everywhere, so an edge blended twice always shows.
Pixel backgroundPixel(int x, int y) { return pixelFromRgb((x * 7) & 0x3F, (y * 5) & 0x3F, (x + y) & 0x3F); }

struct Redraw {
  std::string name;
  std::function<void(Game&, Renderer&)> setUp;  // may be empty
  std::function<void(Renderer&)> draw;
};

class TextRedrawTest : public ::testing::TestWithParam<Redraw> {
 protected:
  TextRedrawTest() : renderer(game, canvas) {
    game.view = &renderer;
    game.log = &renderer;
    Surface& background = renderer.surfaces().background;
    for (int y = 0; y < background.height(); ++y)
      for (int x = 0; x < background.width(); ++x) background.row(y)[x] = backgroundPixel(x, y);
    renderer.setDataFolder("/nonexistent-pilezo2");
    renderer.loadBlockTiles();
    game.local().playing = 1;
    game.local().score = 123456;
    game.local().lines = 88;
    game.local().tetrises = 7;
    game.level = 12;
    for (int k = 0; k < 7; ++k) game.pieceCounts[k] = std::uint16_t(1111 * (k + 1) % 10000);
    game.nextKind = 7;
    game.previewCells = pieceCells(7, 0, 0);
    game.piece.kind = 3;
    game.piece.cells = pieceCells(3, 5, 5);
    game.lastGood = game.piece.cells;
  }

  Game game;
  QtCanvas canvas;
  Renderer renderer;
};

std::string nameOf(const ::testing::TestParamInfo<Redraw>& info) { return info.param.name; }

void networkLobby(Game& game, Renderer& renderer) {
  game.players.maxPlayers = 4;
  game.players.playerCount = 3;
  for (int s = 1; s < 3; ++s) {
    game.players.slots[s].id = std::uint8_t(s);
    std::snprintf(game.players.slots[s].name, kNameBytes, "Joueur%d", s);
    game.players.slots[s].ready = std::uint8_t(s % 2);
  }
  game.players.slots[2].lost = 1;
  game.local().playing = 0;
  renderer.addMessage("Joueur1 : salut, on joue ? \xe9\xe0\xea", kColourWhite);
  renderer.addMessage("Tetris !", colorRefFromRgb(0, 0, 255));
}

TEST_P(TextRedrawTest, DrawingAgainLeavesTheScreenAsTheFirstDrawing) {
  const Redraw& redraw = GetParam();
  if (redraw.setUp) redraw.setUp(game, renderer);
  renderer.repaintAll(true);
  redraw.draw(renderer);
  const QImage once = canvas.copyScreen();
  for (int i = 0; i < 9; ++i) redraw.draw(renderer);
  const QImage tenTimes = canvas.copyScreen();
  int changed = 0;
  QPoint first(-1, -1);
  for (int y = 0; y < once.height(); ++y) {
    for (int x = 0; x < once.width(); ++x) {
      if (once.pixel(x, y) == tenTimes.pixel(x, y)) continue;
      if (changed++ == 0) first = QPoint(x, y);
    }
  }
  EXPECT_EQ(changed, 0) << "first changed pixel at " << first.x() << "," << first.y();
}

INSTANTIATE_TEST_SUITE_P(
    Panels, TextRedrawTest,
    ::testing::Values(
        Redraw{"NextPanelAtEachSpawn", {}, [](Renderer& r) { r.drawNextPanel(); }},
        Redraw{"ScorePanel", {}, [](Renderer& r) { r.drawScorePanel(); }},
        Redraw{"PieceCounters", {}, [](Renderer& r) { r.drawPieceCounts(); }},
        Redraw{"Well", {}, [](Renderer& r) { r.redrawWell(); }},
        Redraw{"PauseScreen", {}, [](Renderer& r) { r.drawPauseScreen(); }},
        Redraw{"TopTenTable",
               [](Game& g, Renderer&) {
                 g.local().playing = 0;
                 for (int i = 0; i < kScoreRows; ++i) {
                   g.scores.rows[i].score = 1000u * std::uint32_t(kScoreRows - i);
                   std::snprintf(g.scores.rows[i].name, sizeof g.scores.rows[i].name, "Nom%d", i);
                 }
               },
               [](Renderer& r) { r.drawScoreTable(); }},
        Redraw{"PlayersListWithReadyLines", networkLobby, [](Renderer& r) { r.drawScoreTable(); }},
        Redraw{"MessageLog", networkLobby, [](Renderer& r) { r.drawMessageLog(); }},
        Redraw{"OpponentsBoards", networkLobby, [](Renderer& r) { r.drawOpponents(); }},
        Redraw{"FullRepaint", networkLobby, [](Renderer& r) { r.repaintAll(true); }}),
    nameOf);

// The win animation flashes its texts fifty times in place: its last blue frame must
// look like its first.
TEST(WinAnimationText, LastBlueFrameLooksLikeTheFirst) {
  Game game;
  QtCanvas canvas;
  Renderer renderer(game, canvas);
  game.view = &renderer;
  game.log = &renderer;
  renderer.setDataFolder("/nonexistent-pilezo2");
  renderer.loadBlockTiles();
  Surface& background = renderer.surfaces().background;
  for (int y = 0; y < background.height(); ++y)
    for (int x = 0; x < background.width(); ++x) background.row(y)[x] = backgroundPixel(x, y);
  game.fillFrameMs = 0;
  game.winFrameMs = 0;
  renderer.repaintAll(false);
  std::vector<QImage> frames;
  canvas.setRepaintHook([&] { frames.push_back(canvas.copyScreen()); });
  playWinAnimation(game);
  canvas.setRepaintHook({});
  // Only the texts are pure blue (tiles and picture never are): the first flush with blue
  // shows frame 0, the last one frame 48, drawn after 48 frames in the same place.
  const QRect textArea(185, 140, 110, 140);
  auto hasBlue = [&](const QImage& image) {
    for (int y = textArea.top(); y <= textArea.bottom(); ++y)
      for (int x = textArea.left(); x <= textArea.right(); ++x)
        if ((image.pixel(x, y) & 0xFFFFFF) == 0x0000FF) return true;
    return false;
  };
  const auto first = std::find_if(frames.begin(), frames.end(), hasBlue);
  const auto last = std::find_if(frames.rbegin(), frames.rend(), hasBlue);
  ASSERT_NE(first, frames.end());
  ASSERT_NE(&*first, &*last);
  EXPECT_TRUE(*first == *last);
}

}  // namespace
}  // namespace pilezo2
