/*
 * Drives a Renderer over a Game and a RecordingCanvas. The renderer draws into its own surfaces,
 * which tests read pixel by pixel, and asks the canvas for blits, texts and shapes, which tests
 * read from the record. The fixture fills the background so that pixel (x,y) holds y·1000+x, which
 * tells which background pixel ended up where. The derived fixtures seat opponents, or write skin
 * GIFs into a temporary folder and point the renderer at it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "engine/Engine.h"
#include "render/Colour.h"
#include "render/Renderer.h"
#include "render/SkinList.h"
#include "render/SurfaceOps.h"
#include "tests/render/GifBytes.h"
#include "tests/render/RecordingCanvas.h"

namespace pilezo2 {
namespace {

using testing::DrawCall;
using testing::RecordingCanvas;

class RendererTest : public ::testing::Test {
 protected:
  // game and canvas are declared before renderer, so both are already built when the renderer
  // receives them.
  RendererTest() : renderer(game, canvas) {
    // A background where every pixel tells where it came from.
    Surface& background = renderer.surfaces().background;
    // For example, background pixel (121,4) holds 4121.
    for (int y = 0; y < background.height(); ++y)
      for (int x = 0; x < background.width(); ++x) background.row(y)[x] = Pixel(y * 1000 + x);
    // Makes the game-view refresh call redrawWell.
    renderer.setGameViewRefresh([this] { renderer.redrawWell(); });
    // The folder does not exist, so loadBlockTiles falls back to the built-in tiles that later
    // tests expect.
    renderer.setDataFolder(std::filesystem::temp_directory_path().string() + "/pilezo2-no-such-folder");
    renderer.loadBlockTiles();
  }

  void placeI(int row, int firstColumn, PieceCells& cells) {
    for (int i = 0; i < 4; ++i) cells[i] = {row, firstColumn + i};
  }

  Game game;
  RecordingCanvas canvas;
  Renderer renderer;
};

std::vector<Pixel> pixelsOf(const Surface& s) { return {s.pixels(), s.pixels() + s.pixelCount()}; }

TEST_F(RendererTest, ResetWellShowsTheBackgroundUnderIt) {
  renderer.resetWellSurface();
  const Surface& well = renderer.surfaces().well;
  // The 200 by 400 well sits over background (121,4): well (199,399) shows background (320,403),
  // since 121+199 = 320 and 4+399 = 403.
  EXPECT_EQ(well.at(0, 0), Pixel(4 * 1000 + 121));
  EXPECT_EQ(well.at(199, 399), Pixel(403 * 1000 + 320));
  EXPECT_EQ(well.at(57, 211), Pixel(215 * 1000 + 178));
}

TEST_F(RendererTest, NegativeCellsAreNeitherDrawnNorRestored) {
  renderer.resetWellSurface();
  const auto before = pixelsOf(renderer.surfaces().well);
  // A negative first or second coordinate is skipped, both when drawing and when restoring, so the
  // surface is left exactly as it was.
  renderer.drawWellCell(-1, 0, 3);
  renderer.drawWellCell(0, -1, 3);
  renderer.restoreWellCell(-1, 5);
  renderer.restoreWellCell(3, -2);
  EXPECT_EQ(pixelsOf(renderer.surfaces().well), before);

  // Cells are 20 pixels: the first argument times 20 gives x 40, the second gives y 60, where the
  // white bevel corner sits.
  renderer.drawWellCell(2, 3, 3);
  const Surface& well = renderer.surfaces().well;
  EXPECT_EQ(well.at(40, 60), kPixelWhite);
  EXPECT_EQ(well.at(45, 65), 0x8080FFu);  // built-in T face
  renderer.restoreWellCell(2, 3);
  EXPECT_EQ(pixelsOf(well), before);
}

TEST_F(RendererTest, PieceInTheHiddenRowsDrawsOnlyItsVisibleCells) {
  renderer.resetWellSurface();
  const auto before = pixelsOf(renderer.surfaces().well);
  // lastGood lies wholly in hidden row 1, and the piece's cells in row 1 are hidden too. Only its
  // row-2 cells are drawn, in columns 4..5, at x 60..100; x 105 keeps the background.
  game.piece.kind = 7;
  placeI(1, 4, game.lastGood);
  game.piece.cells = {Cell{1, 4}, Cell{2, 4}, Cell{1, 5}, Cell{2, 5}};
  renderer.redrawPiece();
  const Surface& well = renderer.surfaces().well;
  EXPECT_EQ(well.at(65, 5), 0xC0C0C0u);   // (u 3, v 0)
  EXPECT_EQ(well.at(85, 5), 0xC0C0C0u);   // (u 4, v 0)
  EXPECT_EQ(well.at(105, 5), before[5 * 200 + 105]);
  canvas.calls.clear();
  renderer.presentPieceArea();
  // Rows above the well are clipped: the copy starts at the top of the well.
  ASSERT_EQ(canvas.of(DrawCall::Blit).size(), 1u);
  const DrawCall blit = canvas.of(DrawCall::Blit)[0];
  // The old and new cells together span rows 1..2 and columns 4..7. Dropping hidden row 1 leaves y
  // 0 with height 20, and x 60 with width 80; on screen that is 121+60 = 181 and 4+0 = 4.
  EXPECT_EQ(blit.source, (Rect{60, 0, 80, 20}));
  EXPECT_EQ(blit.x, 181);
  EXPECT_EQ(blit.y, 4);
}

TEST_F(RendererTest, PieceAreaCopiesTheChangedRectangleOnly) {
  struct Case {
    int lastRow, lastColumn, row, column;
    Rect source;
    int x, y;
  };
  // In the first case, row 7 gives y 100 and columns 4..8 give x 60 with width 100, shown at 181
  // and 104. In the third, row 20 gives y 360 and columns 1..5 give x 0, shown at 121 and 364.
  const Case cases[] = {
      // I lying in visible row 5, columns 3..6, moved one to the right: 5 x 1 cells.
      {7, 4, 7, 5, {60, 100, 100, 20}, 181, 104},
      // Column 0 and the bottom row: the whole well.
      {21, 1, 21, 2, {0, 0, 200, 400}, 121, 4},
      // Column 0 but row 18: only the rectangle.
      {20, 1, 20, 2, {0, 360, 100, 20}, 121, 364},
  };
  game.piece.kind = 7;
  for (const Case& c : cases) {
    placeI(c.lastRow, c.lastColumn, game.lastGood);
    placeI(c.row, c.column, game.piece.cells);
    canvas.calls.clear();
    renderer.redrawPiece();
    renderer.presentPieceArea();
    const auto blits = canvas.of(DrawCall::Blit);
    ASSERT_EQ(blits.size(), 1u);
    // The copy comes from the well surface itself.
    EXPECT_EQ(blits[0].surface, &renderer.surfaces().well);
    EXPECT_EQ(blits[0].source, c.source);
    EXPECT_EQ(blits[0].x, c.x);
    EXPECT_EQ(blits[0].y, c.y);
  }
}

TEST_F(RendererTest, RedrawWellDrawsLockedCellsAndThePiece) {
  game.well.fill(0);
  // Row 21, column 1 is the cell at x 0..20, y 380..400, painted in kind 8's green face. Row 2,
  // column 10 is at x 180, y 0 in kind 2's colour. The piece's row 10, column 5 lands at x 80, y
  // 160.
  game.well[wellIndex(21, 1)] = 8;
  game.well[wellIndex(2, 10)] = 2;
  game.well[wellIndex(1, 5)] = 4;  // hidden row: never drawn
  game.piece.kind = 1;
  game.piece.cells = {Cell{10, 5}, Cell{10, 6}, Cell{11, 5}, Cell{11, 6}};
  game.lastGood = game.piece.cells;
  renderer.redrawWell();
  const Surface& well = renderer.surfaces().well;
  EXPECT_EQ(well.at(5, 385), 0x00FF00u);
  EXPECT_EQ(well.at(185, 5), 0x00C000u);
  EXPECT_EQ(well.at(85, 165), 0xFF0000u);
  // The empty top-left cell shows background (126,9): 121+5 and 4+5.
  EXPECT_EQ(well.at(5, 5), Pixel(9 * 1000 + 126));
  const auto blits = canvas.of(DrawCall::Blit);
  ASSERT_FALSE(blits.empty());
  // The last blit sends the whole 200 by 400 well.
  EXPECT_EQ(blits.back().source, (Rect{0, 0, 200, 400}));
}

TEST_F(RendererTest, NextPanelWithoutAKindShowsTheBackground) {
  // The next surface sits over background (18,106), so its corner (79,39) shows background
  // (97,145).
  game.nextKind = 0;
  renderer.drawNextPanel();
  const Surface& next = renderer.surfaces().next;
  EXPECT_EQ(next.at(0, 0), Pixel(106 * 1000 + 18));
  EXPECT_EQ(next.at(79, 39), Pixel(145 * 1000 + 97));
  ASSERT_NE(canvas.textCall("Suivant :"), nullptr);

  game.nextKind = 5;
  game.previewCells = pieceCells(5, 0, 0);
  renderer.drawNextPanel();
  // Each preview cell's centre, 20·column+10 and 20·row+10, shows kind 5's face colour. The panel
  // is then blitted to (18,106).
  for (const Cell& cell : game.previewCells) EXPECT_EQ(next.at(20 * cell.column + 10, 20 * cell.row + 10), 0xFF8000u);
  const auto blits = canvas.of(DrawCall::Blit);
  EXPECT_EQ(blits.back().x, 18);
  EXPECT_EQ(blits.back().y, 106);
}

TEST_F(RendererTest, ScorePanelAndCounters) {
  game.local().score = 1234;
  game.level = 7;
  game.local().lines = 45;
  game.local().tetrises = 3;
  game.pieceCounts[0] = 12;
  game.pieceCounts[6] = 9999;
  renderer.drawScorePanel();
  renderer.drawPieceCounts();
  // The panel texts are zero-padded to 6, 2, 3 and 3 digits, and the counts to 4. The kind-7 count
  // sits 144 pixels, six 24-pixel rows, below kind 1's at 188.
  for (auto [text, y] : {std::pair{"Score  : 001234", 8}, {"Niveau : 07", 22}, {"Lignes : 045", 38},
                         {"Tetris : 003", 54}, {"0012", 188}, {"9999", 332}}) {
    const DrawCall* call = canvas.textCall(text);
    ASSERT_NE(call, nullptr) << text;
    EXPECT_EQ(call->y, y);
    EXPECT_EQ(call->colour, 0x8F8FC0u);
    EXPECT_FALSE(call->opaque);
  }
  const auto blits = canvas.of(DrawCall::Blit);
  // The first blit copies the four panel lines; the second copies the counts column, 162 pixels
  // tall from y 188.
  EXPECT_EQ(blits[0].source, (Rect{7, 8, 108, 62}));
  EXPECT_EQ(blits[1].source, (Rect{64, 188, 31, 162}));
}

TEST_F(RendererTest, KindIconsUseGreenBevelsOverTheBackground) {
  renderer.drawKindIcons();
  const Surface& iconI = renderer.surfaces().kindIcons[6];  // I: four cells in row 0
  // Icons use 8-pixel cells, so the I's four cells start at x 0, 8, 16 and 24, with green at
  // offset 3.
  for (int u = 0; u < 4; ++u) EXPECT_EQ(iconI.at(8 * u + 3, 3), 0x00FF00u);
  EXPECT_EQ(iconI.at(3, 11), Pixel((188 + 144 + 11) * 1000 + 21));
  const auto blits = canvas.of(DrawCall::Blit);
  ASSERT_EQ(blits.size(), 7u);
  EXPECT_EQ(blits[6].y, 188 + 24 * 6);
}

TEST_F(RendererTest, ScoreTableSoloAndNetwork) {
  setDefaultScoreTable(game.scores);
  std::strcpy(game.scores.rows[0].name, "Alice");
  game.scores.rows[0].score = 42;
  game.scores.rows[0].lines = 7;
  renderer.drawScoreTable();
  EXPECT_NE(canvas.textCall("TOP 10"), nullptr);
  EXPECT_NE(canvas.textCall("000042 - 007 - Alice"), nullptr);
  auto texts = canvas.of(DrawCall::Text);
  // Solo mode writes the title and ten rows, 24 pixels apart from y 110, which makes 11 texts.
  EXPECT_EQ(texts.size(), 11u);
  EXPECT_EQ(texts.back().y, 110 + 24 * 9);

  canvas.calls.clear();
  game.players.maxPlayers = 4;
  game.players.playerCount = 3;
  game.players.winnerSlot = 1;
  game.scores.rows[1].score = 3;
  // The name fills 11 bytes with no zero after it, and the expected text still ends with those 11
  // characters.
  std::memcpy(game.scores.rows[1].name, "ABCDEFGHIJK", 11);  // no terminating zero
  renderer.drawScoreTable();
  EXPECT_NE(canvas.textCall("SCORES"), nullptr);
  // On the network table the score is padded with spaces to 6 characters and the lines with zeros
  // to 3. The winner's row is green.
  const DrawCall* winner = canvas.textCall("     3 - " + std::string(3 - std::to_string(game.scores.rows[1].lines).size(), '0') +
                                           std::to_string(game.scores.rows[1].lines) + " - ABCDEFGHIJK");
  ASSERT_NE(winner, nullptr);
  EXPECT_EQ(winner->colour, 0x00FF00u);
  const DrawCall* notReady = canvas.textCall("Vous n'\xeates pas pr\xeat");
  ASSERT_NE(notReady, nullptr);
  EXPECT_EQ(notReady->x, 150);
  EXPECT_EQ(notReady->colour, 0x80FFFFu);
  EXPECT_NE(canvas.textCall("ESPACE = changer de statut"), nullptr);
  // One title, one row for each of the 3 players, and the two status lines.
  EXPECT_EQ(canvas.of(DrawCall::Text).size(), 1u + 3u + 2u);
}

TEST_F(RendererTest, PauseScreenHidesTheBlocks) {
  game.well.fill(0);
  game.well[wellIndex(21, 3)] = 8;
  renderer.redrawWell();
  renderer.drawPauseScreen();
  // Well pixel (45,385) lies in the block at row 21, column 3, yet after the pause it shows
  // background (166,389), since 121+45 = 166 and 4+385 = 389.
  EXPECT_EQ(renderer.surfaces().well.at(45, 385), Pixel(389 * 1000 + 166));
  const DrawCall* pause = canvas.textCall("PAUSE");
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(pause->font, FontId::Title);
  EXPECT_EQ(pause->x, 159);
  EXPECT_EQ(pause->colour, 0x0000FFu);
}

TEST_F(RendererTest, OpponentBoardBitsAreCells) {
  // Each board bit is one cell. Bit 0 of byte 0 is the top-left cell, and bit 7 of byte 24 is the
  // last of 200 cells, at the bottom right. Slot 2's miniature is opponentBoards[1].
  game.players.slots[2].board[0] = 0x01;
  game.players.slots[2].board[24] = 0x80;
  renderer.rebuildOpponentBoard(2);
  const Surface& board = renderer.surfaces().opponentBoards[1];
  // Miniature cells are 6 pixels: a white corner, a grey face and shaded edges, so the two cells
  // light 2·36 = 72 pixels.
  EXPECT_EQ(board.at(0, 0), kPixelWhite);
  EXPECT_EQ(board.at(2, 3), 0x808080u);
  EXPECT_EQ(board.at(5, 5), kPixelBevelShade);
  EXPECT_EQ(board.at(5, 1), kPixelBevelShade);
  EXPECT_EQ(board.at(6, 0), 0u);
  EXPECT_EQ(board.at(54, 114), kPixelWhite);
  EXPECT_EQ(board.at(57, 117), 0x808080u);
  EXPECT_EQ(board.at(59, 119), kPixelBevelShade);
  EXPECT_EQ(board.at(53, 113), 0u);
  int occupied = 0;
  for (Pixel p : pixelsOf(board)) occupied += p != 0;
  EXPECT_EQ(occupied, 72);

  renderer.rebuildOpponentBoard(0);  // the local player has no miniature
  // A slot number past the eight slots must be accepted without a fault.
  renderer.rebuildOpponentBoard(9);
}

class OpponentsTest : public RendererTest {
 protected:
  // Slot 0 is the local player; slots 1 to count−1 get id s and the name "Joueur" followed by s.
  void seat(int count, bool server) {
    game.players.playerCount = std::uint8_t(count);
    game.players.maxPlayers = 8;
    game.players.isServer = server;
    for (int s = 1; s < count; ++s) {
      game.players.slots[s].id = std::uint8_t(s);
      const std::string name = "Joueur" + std::to_string(s);
      std::memcpy(game.players.slots[s].name, name.c_str(), name.size() + 1);
    }
  }
  std::vector<DrawCall> frames() const {
    std::vector<DrawCall> out;
    for (const auto& call : canvas.of(DrawCall::Outline)) out.push_back(call);
    return out;
  }
};

// Eight players make seven frames at x 325+68·p, each 65 wide with its bottom at 142. Target slot
// 3 sits at position 2, framed in light red, and the lost slot 5 at position 4 is crossed by two
// lines.
TEST_F(OpponentsTest, SevenPositionsOnAClientWithTheTargetInLightRedWhilePlaying) {
  seat(8, false);
  game.players.nextTarget = 3;
  game.local().playing = 1;
  game.players.slots[2].ready = 1;
  game.players.slots[5].lost = 1;
  renderer.drawOpponents();
  const auto fills = canvas.of(DrawCall::Fill);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].points[0].x, 325);
  EXPECT_EQ(fills[0].points[1].x, 798);
  EXPECT_EQ(fills[0].points[1].y, 143);
  // A single black fill clears the whole panel, up to (798,143), before the frames are drawn.
  EXPECT_EQ(fills[0].brush, 0u);
  const auto outlines = frames();
  ASSERT_EQ(outlines.size(), 7u);
  for (int p = 0; p < 7; ++p) {
    EXPECT_EQ(outlines[p].points[0].x, 325 + 68 * p);
    EXPECT_EQ(outlines[p].points[2].x, 325 + 68 * p + 65);
    EXPECT_EQ(outlines[p].points[2].y, 142);
    EXPECT_EQ(outlines[p].colour, p == 2 ? 0x7F7FFFu : 0xFFFFFFu) << p;
  }
  EXPECT_EQ(outlines[6].points[0].x, 733);
  const DrawCall* ready = canvas.textCall("Joueur2");
  ASSERT_NE(ready, nullptr);
  EXPECT_EQ(ready->colour, 0xFF0000u);
  EXPECT_TRUE(ready->opaque);
  // A ready opponent's name is red and opaque, 5 pixels inside its frame at y 3; names of
  // opponents who are not ready are grey.
  EXPECT_EQ(ready->x, 325 + 68 + 5);
  EXPECT_EQ(ready->y, 3);
  EXPECT_EQ(canvas.textCall("Joueur1")->colour, 0xC0C0C0u);
  const auto lines = canvas.of(DrawCall::Line);
  ASSERT_EQ(lines.size(), 2u);
  const int x0 = 325 + 68 * 4;
  EXPECT_EQ(lines[0].points[0].x, x0);
  EXPECT_EQ(lines[0].points[0].y, 20);
  EXPECT_EQ(lines[0].points[1].x, x0 + 65);
  EXPECT_EQ(lines[0].points[1].y, 142);
  EXPECT_EQ(lines[1].points[0].x, x0 + 65);
  EXPECT_EQ(lines[1].points[1].x, x0);
  EXPECT_EQ(lines[0].colour, 0xFFFFFFu);
  const auto blits = canvas.of(DrawCall::Blit);
  ASSERT_EQ(blits.size(), 7u);
  EXPECT_EQ(blits[3].surface, &renderer.surfaces().opponentBoards[3]);
  // Each miniature is blitted 3 pixels inside its frame, at y 20.
  EXPECT_EQ(blits[3].x, 325 + 68 * 3 + 3);
  EXPECT_EQ(blits[3].y, 20);

  canvas.calls.clear();
  game.local().playing = 0;  // between matches every frame is white
  renderer.drawOpponents();
  for (const auto& outline : frames()) EXPECT_EQ(outline.colour, 0xFFFFFFu);
}

TEST_F(OpponentsTest, ServerLeavesASlotWithoutHelloEmpty) {
  seat(4, true);
  game.players.slots[1].id = 0;
  // The server skips slot 1, whose id is 0. Slots 2 and 3 keep positions 1 and 2 instead of moving
  // left.
  renderer.drawOpponents();
  const auto outlines = frames();
  ASSERT_EQ(outlines.size(), 2u);
  EXPECT_EQ(outlines[0].points[0].x, 325 + 68);
  EXPECT_EQ(outlines[1].points[0].x, 325 + 136);
  EXPECT_EQ(canvas.textCall("Joueur1"), nullptr);

  canvas.calls.clear();
  game.players.isServer = false;  // on a client the id does not matter
  renderer.drawOpponents();
  EXPECT_EQ(frames().size(), 3u);
}

TEST_F(OpponentsTest, NoOpponentIsAPlainBlackPanel) {
  // With zero or one player there is no opponent: only the clearing fill, with no frames or names.
  for (int count : {0, 1}) {
    canvas.calls.clear();
    seat(count, false);
    renderer.drawOpponents();
    EXPECT_EQ(canvas.of(DrawCall::Fill).size(), 1u);
    EXPECT_TRUE(frames().empty());
    EXPECT_TRUE(canvas.of(DrawCall::Text).empty());
  }
}

TEST_F(RendererTest, MessageLogPanelFollowsTheWindowWidth) {
  struct Case {
    int maxPlayers, right;
  };
  // The right edge stays at 594 up to five players, then grows by 68 per player: 662, 730 and 798.
  for (Case c : {Case{0, 594}, Case{5, 594}, Case{6, 662}, Case{7, 730}, Case{8, 798}}) {
    canvas.calls.clear();
    game.players.maxPlayers = std::uint8_t(c.maxPlayers);
    renderer.addMessage("Go !", 0x00FF00);
    const auto fills = canvas.of(DrawCall::Fill);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].points[0].x, 325);
    EXPECT_EQ(fills[0].points[0].y, 145);
    EXPECT_EQ(fills[0].points[1].x, c.right);
    EXPECT_EQ(fills[0].points[1].y, 405);
    const auto outlines = canvas.of(DrawCall::Outline);
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0].points[1].x, c.right);
    EXPECT_EQ(outlines[0].colour, 0xFFFFFFu);
    const auto texts = canvas.of(DrawCall::Text);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().text, "Go !");
    EXPECT_EQ(texts.back().x, 330);
    EXPECT_EQ(texts.back().y, 148 + 12 * 20);
    EXPECT_EQ(texts.back().font, FontId::Log);
    EXPECT_EQ(texts.back().colour, 0x00FF00u);
  }
  // Eight players wrap at 66 characters.
  const std::string text = std::string(60, 'a') + " bbbbb ccc";
  // maxPlayers is still 8 from the last case, so this text wraps at 66 columns.
  renderer.addMessage(text.c_str(), 0xC0C0C0);
  const auto lines = renderer.messageLines();
  EXPECT_EQ(std::string(lines[19].text), std::string(60, 'a') + " bbbbb ");
  EXPECT_STREQ(lines[20].text, "ccc");
  // Every pen and brush selection was released.
  EXPECT_EQ(canvas.penBrushDepth, 0);
}

TEST_F(RendererTest, MessagesFromManyThreadsNeverInterleave) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([this, t] {
      // Each text is 61 characters, so at the current width of 37 it wraps into two lines with the
      // same letter.
      const std::string text = std::string(30, char('a' + t)) + " " + std::string(30, char('a' + t));
      for (int i = 0; i < 200; ++i) renderer.addMessage(text.c_str(), ColorRef(t));
    });
  }
  for (auto& thread : threads) thread.join();
  const auto lines = renderer.messageLines();
  // Every message is two lines of its own letter; pairs stay together.
  for (int i = 1; i < kLogLines; i += 2) {
    EXPECT_EQ(lines[i].text[0], lines[i + 1].text[0]) << i;
    EXPECT_EQ(lines[i].colour, lines[i + 1].colour) << i;
  }
}

class SkinTest : public RendererTest {
 protected:
  SkinTest() {
    // The folder name includes the process id, so concurrent test programs use different folders;
    // the destructor deletes the folder.
    folder = std::filesystem::temp_directory_path() / ("pilezo2-skin-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "blocs");
    std::filesystem::create_directories(folder / "images");
    renderer.setDataFolder(folder.string());
  }
  ~SkinTest() override { std::filesystem::remove_all(folder); }
  // Writes raw bytes to a file under the skin folder.
  void write(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(folder / relative, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
  }
  std::filesystem::path folder;
};

TEST_F(SkinTest, MissingBlockSkinGivesTheBuiltInTiles) {
  std::strcpy(game.settings.blocks, "Aucun");
  renderer.loadBlockTiles();
  const Surface& sheet = renderer.surfaces().tileSheet;
  // The built-in sheet stacks eight 20-pixel tiles, with kind k starting at y 20·(k−1). Each tile
  // has white top and left edges, shaded right and bottom edges, and its face colour in the
  // middle.
  const Pixel faces[8] = {0xFF0000, 0x00C000, 0x8080FF, 0xFFFF80, 0xFF8000, 0xFF00C0, 0xC0C0C0, 0x00FF00};
  for (int k = 1; k <= 8; ++k) {
    const int top = 20 * (k - 1);
    EXPECT_EQ(sheet.at(10, top), kPixelWhite);
    EXPECT_EQ(sheet.at(0, top + 10), kPixelWhite);
    EXPECT_EQ(sheet.at(19, top + 10), kPixelBevelShade);
    EXPECT_EQ(sheet.at(10, top + 19), kPixelBevelShade);
    EXPECT_EQ(sheet.at(10, top + 10), faces[k - 1]);
  }
}

TEST_F(SkinTest, BlockSkinFileReplacesTheTilesAndAccentsReachTheDisk) {
  // Second tile blue: S pieces turn blue in the well and the next box, not the icons.
  std::vector<testing::Rgb> palette = {{200, 200, 200}, {0, 0, 255}};
  std::vector<std::uint8_t> indices(20 * 160, 0);
  // Indices 400..799 are rows 20..39 of the 20-pixel-wide sheet, which is the second tile. The
  // file name on disk is written in UTF-8, while the setting holds single-byte accents.
  std::fill(indices.begin() + 400, indices.begin() + 800, 1);
  write("blocs/D\xc3\xa9grad\xc3\xa9s.gif", testing::encodeGif(20, 160, palette, indices));
  std::strcpy(game.settings.blocks, "D\xe9grad\xe9s");
  renderer.loadBlockTiles();
  renderer.drawWellCell(0, 0, 2);
  EXPECT_EQ(renderer.surfaces().well.at(10, 10), 0x0000FFu);
  game.nextKind = 2;
  game.previewCells = pieceCells(2, 0, 0);
  renderer.drawNextPanel();
  EXPECT_EQ(renderer.surfaces().next.at(30, 10), 0x0000FFu);
  renderer.drawKindIcons();
  // Kind icons keep their green bevels whatever the skin.
  EXPECT_EQ(renderer.surfaces().kindIcons[1].at(11, 3), 0x00FF00u);
}

// A file whose extension is in capitals is listed like any other, and the listed name
// loads it: the menu never offers a skin or a module that then fails to open.
TEST_F(SkinTest, UpperCaseExtensionsAreListedAndLoad) {
  std::vector<std::uint8_t> blue(20 * 160, 1);
  write("blocs/Dalles.GIF", testing::encodeGif(20, 160, {{0, 0, 0}, {0, 0, 255}}, blue));
  std::vector<std::uint8_t> grey(325 * 408, 1);
  write("images/Nuit.Gif", testing::encodeGif(325, 408, {{0, 0, 0}, {9, 9, 9}}, grey));
  std::filesystem::create_directories(folder / "musiques");
  write("musiques/Forte.XM", {});
  // Listing matches the extension regardless of case and strips it from the names.
  EXPECT_EQ(listSkinNames((folder / "blocs").string(), ".gif"), std::vector<std::string>{"Dalles"});
  EXPECT_EQ(listSkinNames((folder / "images").string(), ".gif"), std::vector<std::string>{"Nuit"});
  EXPECT_EQ(listSkinNames((folder / "musiques").string(), ".xm"), std::vector<std::string>{"Forte"});

  std::strcpy(game.settings.blocks, "Dalles");
  renderer.loadBlockTiles();
  EXPECT_EQ(renderer.surfaces().tileSheet.at(10, 10), 0x0000FFu);
  std::strcpy(game.settings.image, "Nuit");
  renderer.loadBackground();
  EXPECT_EQ(renderer.surfaces().background.at(100, 100), 0x090909u);
  // The name part keeps its case: "dalles" names no file.
  std::strcpy(game.settings.blocks, "dalles");
  renderer.loadBlockTiles();
  // With no file found, the tiles fall back to the built-in ones, whose first face is red.
  EXPECT_EQ(renderer.surfaces().tileSheet.at(10, 10), 0xFF0000u);
}

TEST_F(SkinTest, MissingPictureIsBlackAndNamesCannotLeaveTheFolder) {
  std::strcpy(game.settings.image, "Aucune");
  renderer.loadBackground();
  // With no picture file, every background pixel is black.
  for (Pixel p : pixelsOf(renderer.surfaces().background)) ASSERT_EQ(p, 0u);

  std::vector<std::uint8_t> indices(4, 1);
  write("outside.gif", testing::encodeGif(2, 2, {{0, 0, 0}, {9, 9, 9}}, indices));
  // From the images folder, "../outside" would reach the file just written, but it is not loaded
  // and the background stays black.
  std::strcpy(game.settings.image, "../outside");
  renderer.loadBackground();
  EXPECT_EQ(renderer.surfaces().background.at(0, 0), 0u);
  std::strcpy(game.settings.blocks, "../outside");
  renderer.loadBlockTiles();
  // The block setting cannot leave its folder either, so the built-in tiles stay in place.
  EXPECT_EQ(renderer.surfaces().tileSheet.at(10, 10), 0xFF0000u);  // built-in O face
}

}  // namespace
}  // namespace pilezo2
