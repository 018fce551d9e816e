// A whole solo game through the real main window: F2 and Enter, moves, turns and drops
// by key events until the well is full, a name typed in the name box, then the score
// file and the table on screen.
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

#include "ShellTestSupport.h"
#include "engine/Engine.h"
#include "engine/TableAccess.h"
#include "render/qt/QtCanvas.h"
#include "shell/app/App.h"
#include "shell/app/GameViewWidget.h"
#include "shell/app/MainWindow.h"
#include "shell/app/NameBox.h"
#include "shell/app/NewGameDialog.h"
#include "shell/app/RendererScreen.h"

namespace pilezo2 {
namespace {

using testing::OnModal;
using testing::TempWorkDir;

constexpr int kTableRowX = 135, kTableRowY = 110;
constexpr QRgb kCyan = 0xFF00FFFF;

void shortenAnimations(Game& game) {
  game.fillFrameMs = 1;
  game.clearFrameMs = 1;
  game.clearPauseMs = 1;
  game.gameOverHoldMs = 20;
}

bool waitFor(const std::function<bool()>& done, int limitMs) {
  for (int waited = 0; waited < limitMs; waited += 10) {
    if (done()) return true;
    QTest::qWait(10);
  }
  return done();
}

// The game thread counts pieces under the engine lock; so does the test.
int piecesDealt(Game& game) {
  std::lock_guard hold(game.engineLock);
  int total = 0;
  for (const auto count : game.pieceCounts) total += count;
  return total;
}

// The pixels a text covers fully: where a reference drawing of it is exactly cyan.
std::vector<QPoint> fullyCovered(const QtCanvas& canvas, const QString& text, int x, int y) {
  QImage reference(801, 408, QImage::Format_RGB32);
  reference.fill(Qt::black);
  QPainter painter(&reference);
  painter.setFont(canvas.font(FontId::Panel));
  painter.setPen(QColor::fromRgb(kCyan));
  painter.drawText(x, y + canvas.ascent(FontId::Panel), text);
  painter.end();
  std::vector<QPoint> points;
  for (int py = y; py < y + canvas.cellHeight(FontId::Panel); ++py) {
    for (int px = x; px < reference.width(); ++px) {
      if (reference.pixel(px, py) == kCyan) points.emplace_back(px, py);
    }
  }
  return points;
}

TEST(SoloGame, PlayedByKeysToTheNameBoxAndTheScoreFile) {
  testing::testApplication();
  TempWorkDir dir;
  App app;
  Game& game = app.game();
  shortenAnimations(game);
  app.startUp();
  GameViewWidget& view = app.window().view();

  OnModal<NewGameDialog> confirmNewGame([](NewGameDialog& d) { QTest::keyClick(&d, Qt::Key_Return); });
  QTest::keyClick(&view, Qt::Key_F2);
  ASSERT_EQ(confirmNewGame.seen(), 1);
  ASSERT_TRUE(localPlaying(game));

  OnModal<NameBox> typeName([](NameBox& box) {
    auto* edit = box.findChild<QLineEdit*>("1000");
    edit->selectAll();
    QTest::keyClicks(edit, "Testeur9X");  // one more than the box takes
    QTest::keyClick(edit, Qt::Key_Return);
  });

  // Each piece: a move or two, a turn, then an instant drop held until the next piece.
  const Qt::Key moves[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Left, Qt::Key_Left, Qt::Key_Right};
  const Qt::Key turns[] = {Qt::Key_Up, Qt::Key_Control};
  int pieces = 0;
  while (localPlaying(game) && pieces < 400) {
    QTest::keyClick(&view, moves[pieces % 5]);
    QTest::keyClick(&view, turns[pieces % 2]);
    const int counted = piecesDealt(game);
    QTest::keyPress(&view, Qt::Key_Shift);
    waitFor([&] { return piecesDealt(game) != counted || !localPlaying(game); }, 2000);
    QTest::keyRelease(&view, Qt::Key_Shift);
    ++pieces;
  }
  ASSERT_FALSE(localPlaying(game)) << "the well never filled up";
  ASSERT_TRUE(waitFor([&] { return typeName.seen() == 1 && game.stepState == StepState::Idle; }, 10000));
  ASSERT_TRUE(waitFor([&] { return std::filesystem::exists("Pilezo2.sco"); }, 2000));

  std::ifstream file("Pilezo2.sco", std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
  ASSERT_EQ(bytes.size(), 161u);
  unsigned sum = 0;
  for (int i = 0; i < 160; ++i) sum += bytes[i];
  EXPECT_EQ(sum % 256, bytes[160]);
  const std::uint32_t score = localScore(game);
  EXPECT_GT(score, 0u);
  EXPECT_EQ(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | std::uint32_t(bytes[3]) << 24, score);
  EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[5]), "Testeur9");
  EXPECT_STREQ(game.settings.nick, "Testeur9");

  // The table on screen: the new first row, and a second row still at its default.
  QTest::qWait(50);
  QtCanvas& canvas = app.screen().canvas();
  const QImage screen = canvas.copyScreen();
  char row[64];
  std::snprintf(row, sizeof row, "%06u - %03d - Testeur9", score, int(bytes[4]));
  const auto first = fullyCovered(canvas, QString::fromLatin1(row), kTableRowX, kTableRowY);
  const auto second = fullyCovered(canvas, "000000 - 000 - ........", kTableRowX, kTableRowY + 24);
  ASSERT_GT(first.size(), 100u);
  ASSERT_GT(second.size(), 50u);
  for (const QPoint& p : first) ASSERT_EQ(screen.pixel(p), kCyan) << p.x() << "," << p.y();
  for (const QPoint& p : second) ASSERT_EQ(screen.pixel(p), kCyan) << p.x() << "," << p.y();
}

}  // namespace
}  // namespace pilezo2
