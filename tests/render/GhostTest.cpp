// The landing outline: drawn where a hard drop of the engine leaves the piece, moved
// without leaving a stale outline on the well picture or on screen, and absent (the well
// exactly as it always was drawn) while the setting is off.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <utility>

#include "engine/Engine.h"
#include "engine/TableAccess.h"
#include "render/Renderer.h"
#include "render/SurfaceOps.h"
#include "tests/render/RecordingCanvas.h"

namespace pilezo2 {
namespace {

using testing::DrawCall;
using testing::RecordingCanvas;
using CellSet = std::set<std::pair<int, int>>;  // (row, column) of the Well

// A renderer with a background where every pixel tells where it came from.
struct Drawing {
  explicit Drawing(Game& game) : renderer(game, canvas) {
    Surface& background = renderer.surfaces().background;
    for (int y = 0; y < background.height(); ++y)
      for (int x = 0; x < background.width(); ++x) background.row(y)[x] = Pixel(y * 1000 + x);
    renderer.setDataFolder(std::filesystem::temp_directory_path().string() + "/pilezo2-no-such-folder");
    renderer.loadBlockTiles();
  }
  RecordingCanvas canvas;
  Renderer renderer;
};

std::vector<Pixel> pixelsOf(const Surface& s) { return {s.pixels(), s.pixels() + s.pixelCount()}; }

class Ghost : public ::testing::Test {
 protected:
  Ghost() {
    resetWell(game);
    // A ragged stack: a step on the left, a pit in the middle, a tower on the right.
    for (int column = 1; column <= 3; ++column) game.well[wellIndex(21, column)] = 8;
    for (int column = 1; column <= 2; ++column) game.well[wellIndex(20, column)] = 8;
    for (int row = 16; row <= 21; ++row) game.well[wellIndex(row, 9)] = 8;
    game.well[wellIndex(21, 6)] = 3;
    game.view = &drawn.renderer;
    withTable(game, [](PlayerTable& t) { t.local().playing = 1; });
  }

  void place(PieceKind kind, int row, int column) {
    game.piece.kind = kind;
    game.piece.cells = pieceCells(kind, row, column);
    game.lastGood = game.piece.cells;
  }

  // The cells whose border has the piece's outline colour while their middle shows the
  // picture under the well.
  CellSet outlinedCells() {
    const Surface& well = drawn.renderer.surfaces().well;
    const Pixel colour = drawn.renderer.surfaces().tileSheet.at(10, 20 * (game.piece.kind - 1) + 10);
    CellSet cells;
    for (int v = 0; v < kVisibleRows; ++v) {
      for (int u = 0; u < kVisibleColumns; ++u) {
        const int x = 20 * u, y = 20 * v;
        const bool border = well.at(x + 1, y + 1) == colour && well.at(x + 18, y + 18) == colour &&
                            well.at(x + 10, y + 2) == colour;
        const bool middle = well.at(x + 10, y + 10) == Pixel((y + 10 + 4) * 1000 + x + 10 + 121);
        if (border && middle) cells.insert({v + kFirstVisibleRow, u + 1});
      }
    }
    return cells;
  }

  // Where the engine's own instant drop leaves the piece: the new cells of its kind.
  CellSet hardDropCells() {
    game.view = &quiet;
    const Well before = game.well;
    game.dropMode = DropMode::Instant;
    game.fastDrop = true;
    for (int step = 0; step < kWellRows && game.well == before; ++step) stepPiece(game);
    CellSet landed;
    for (int row = 0; row < kWellRows; ++row)
      for (int column = 0; column < kWellColumns; ++column)
        if (game.well[wellIndex(row, column)] != before[wellIndex(row, column)]) landed.insert({row, column});
    return landed;
  }

  // The well as a full redraw draws it from scratch, in a renderer of its own.
  std::vector<Pixel> drawnFromScratch() {
    Drawing fresh(game);
    fresh.renderer.redrawWell();
    return pixelsOf(fresh.renderer.surfaces().well);
  }

  // What the screen shows of the well after the blits recorded so far are applied.
  void applyBlits() {
    for (const DrawCall& call : drawn.canvas.of(DrawCall::Blit)) {
      if (call.surface != &drawn.renderer.surfaces().well) continue;
      copyRect(screen, call.x - 121, call.y - 4, *call.surface, call.source.x, call.source.y, call.source.w,
               call.source.h);
    }
    drawn.canvas.calls.clear();
  }

  Game game;
  Drawing drawn{game};
  GameView quiet;
  Surface screen{kWellWidth, kWellHeight};
};

struct Drop {
  const char* name;
  PieceKind kind;
  int row, column;
  int turns;
};

void PrintTo(const Drop& drop, std::ostream* out) { *out << drop.name; }

class GhostLanding : public Ghost, public ::testing::WithParamInterface<Drop> {};

TEST_P(GhostLanding, OutlineIsWhereAHardDropLands) {
  const Drop& drop = GetParam();
  game.settings.ghost = 1;
  place(drop.kind, drop.row, drop.column);
  for (int i = 0; i < drop.turns; ++i) {
    applyAction(game, TurnRight);
    releaseTurnKey(game);
  }
  drawn.renderer.redrawWell();
  const CellSet outlined = outlinedCells();
  ASSERT_EQ(outlined.size(), 4u);
  EXPECT_EQ(outlined, hardDropCells());
}

INSTANTIATE_TEST_SUITE_P(Pieces, GhostLanding,
                         ::testing::Values(Drop{"OntoTheStep", 1, 3, 1, 0}, Drop{"IntoThePit", 7, 3, 3, 0},
                                           Drop{"UprightIOnTheTower", 7, 3, 7, 1},
                                           Drop{"TurnedTOverTheGarbage", 3, 4, 4, 1},
                                           Drop{"SOnTheFloor", 2, 5, 5, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Ghost, MovesTurnsAndFallsLeaveNoStaleOutline) {
  game.settings.ghost = 1;
  place(3, 3, 4);
  drawn.renderer.redrawWell();
  applyBlits();
  const Action moves[] = {MoveLeft, MoveLeft, MoveLeft, TurnRight, MoveRight, MoveRight,
                          MoveRight, MoveRight, MoveRight, TurnLeft, MoveLeft};
  for (const Action move : moves) {
    applyAction(game, move);
    releaseTurnKey(game);
    applyBlits();
    ASSERT_EQ(pixelsOf(drawn.renderer.surfaces().well), drawnFromScratch()) << int(move);
    ASSERT_EQ(pixelsOf(screen), drawnFromScratch()) << "on screen after " << int(move);
    ASSERT_EQ(outlinedCells().size(), 4u);
  }
  // Gravity steps bring the piece down onto its outline.
  game.dropMode = DropMode::Soft;
  game.settings.downWait = 0;
  for (int step = 0; step < 3; ++step) {
    stepPiece(game);
    applyBlits();
    ASSERT_EQ(pixelsOf(screen), drawnFromScratch()) << "step " << step;
  }
}

TEST_F(Ghost, SwitchedOffMidGameTheNextMoveErasesIt) {
  game.settings.ghost = 1;
  place(6, 3, 4);
  drawn.renderer.redrawWell();
  applyBlits();
  game.settings.ghost = 0;
  applyAction(game, MoveRight);
  applyBlits();
  EXPECT_TRUE(outlinedCells().empty());
  EXPECT_EQ(pixelsOf(screen), drawnFromScratch());
}

// With the setting off the well is drawn as it always was: the piece and the stack on
// the picture, and one copy of the changed rectangle per move.
TEST_F(Ghost, OffDrawsTheWellAsItAlwaysWas) {
  place(3, 3, 4);
  drawn.renderer.redrawWell();
  Drawing plain(game);
  plain.renderer.resetWellSurface();
  for (int row = kFirstVisibleRow; row < kFloorRow; ++row)
    for (int column = 1; column <= kVisibleColumns; ++column)
      if (game.well[wellIndex(row, column)] != 0)
        plain.renderer.drawWellCell(column - 1, row - kFirstVisibleRow, game.well[wellIndex(row, column)]);
  for (const Cell& cell : game.piece.cells)
    plain.renderer.drawWellCell(cell.column - 1, cell.row - kFirstVisibleRow, game.piece.kind);
  EXPECT_EQ(pixelsOf(drawn.renderer.surfaces().well), pixelsOf(plain.renderer.surfaces().well));

  drawn.canvas.calls.clear();
  applyAction(game, MoveLeft);
  EXPECT_EQ(drawn.canvas.of(DrawCall::Blit).size(), 1u);
  EXPECT_TRUE(outlinedCells().empty());
}

TEST(LandingCells, DropsToTheFloorOrStaysWhenBlocked) {
  Game game;
  resetWell(game);
  const PieceCells o = pieceCells(1, 2, 4);
  const PieceCells landed = landingCells(game.well, o);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(landed[i].row, o[i].row + 18);  // the O's lower row comes to rest on row 21
    EXPECT_EQ(landed[i].column, o[i].column);
  }
  game.well[wellIndex(3, 5)] = 8;  // overlaps the O: nothing moves
  EXPECT_EQ(landingCells(game.well, o), o);
}

}  // namespace
}  // namespace pilezo2
