// What the clear, game-over and win sequences draw, in order.
#include "tests/engine/Fakes.h"

namespace pilezo2::test {
namespace {

class EndSequenceTest : public EngineTest {};

TEST_F(EndSequenceTest, ClearEmptiesMarkedRowsFromTheMiddleOutwards) {
  game.local().playing = 1;
  game.nextKind = 2;
  game.random.set(5);
  for (int c = 1; c <= 10; ++c) game.well[wellIndex(21, c)] = c == 5 ? 0 : 8;
  placePiece(7, PieceCells{{{19, 5}, {18, 5}, {20, 5}, {21, 5}}});
  lockPiece(game);
  const std::vector<Cell> expected = {{19, 4}, {19, 5}, {19, 3}, {19, 6}, {19, 2},
                                      {19, 7}, {19, 1}, {19, 8}, {19, 0}, {19, 9}};
  EXPECT_EQ(view.restoredCells, expected);
  EXPECT_EQ(view.wellPresents, 5);
}

TEST_F(EndSequenceTest, GameOverFillsBottomUpThenShowsGameOver) {
  game.local().playing = 1;
  game.local().ready = 1;
  runGameOver(game);
  ASSERT_EQ(view.filledCells.size(), 200u);
  EXPECT_EQ(view.filledCells.front(), (Cell{19, 0}));
  EXPECT_EQ(view.filledCells.back(), (Cell{0, 9}));
  ASSERT_EQ(view.texts.size(), 2u);
  EXPECT_EQ(view.texts[0].text, "GAME");
  EXPECT_EQ(view.texts[0].x, 170);
  EXPECT_EQ(view.texts[0].y, 170);
  EXPECT_EQ(view.texts[1].text, "OVER");
  EXPECT_EQ(view.texts[1].y, 200);
  EXPECT_EQ(view.texts[1].colour, 0x00007Fu);
  EXPECT_EQ(view.texts[1].font, FontId::Title);
  EXPECT_FALSE(view.texts[1].opaque);
  EXPECT_EQ(sound.effects, std::vector<std::string>{kEffectLost});
  EXPECT_FALSE(game.busy);
  EXPECT_EQ(game.stepState, StepState::Idle);  // no step was under way
  EXPECT_TRUE(network.reports.empty());
}

TEST_F(EndSequenceTest, WinSweepsDownAndFlashesFiftyFrames) {
  playWinAnimation(game);
  ASSERT_EQ(view.filledCells.size(), 200u);
  EXPECT_EQ(view.filledCells.front(), (Cell{0, 0}));
  EXPECT_EQ(view.restoredCells.size(), 200u);
  // One present per row of the sweep, then one per frame: each frame's texts go on the
  // bare picture, never over the last frame's.
  EXPECT_EQ(view.wellPresents, 20 + 50);
  ASSERT_EQ(view.texts.size(), 150u);
  EXPECT_EQ(view.texts[0].text, "YOU");
  EXPECT_EQ(view.texts[0].colour, 0xFF0000u);  // frame 0: blue
  EXPECT_EQ(view.texts[3].colour, 0xFFFFFFu);  // frame 1: white
  EXPECT_EQ(view.texts[2].text, "^_^");
  EXPECT_EQ(view.texts[2].y, 230);
  EXPECT_EQ(view.texts[149].colour, 0xFFFFFFu);
}

}  // namespace
}  // namespace pilezo2::test
