// The scaled window with the real drawing, on three offscreen screens (see the CMake file):
// "a-wide" 3840 × 2160 (the primary: the first by name), "b-hd" 1920 × 1080 below it,
// "c-dense" and "d-fractional", screens of device pixel ratio 2 and 1.5. The picture at each factor is the zoom-1 picture with every pixel
// made a square, centred on black; keys still play; the boxes laid over the picture follow
// it; the window opens where it can be seen whole.
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <fstream>
#include <memory>
#include <mutex>

#include "ShellTestSupport.h"
#include "engine/Engine.h"
#include "engine/TableAccess.h"
#include "render/qt/QtCanvas.h"
#include "resources/templates/MainMenu.h"
#include "shell/app/App.h"
#include "shell/app/ChatBox.h"
#include "shell/app/GameViewWidget.h"
#include "shell/app/MainWindow.h"
#include "shell/app/NameBox.h"
#include "shell/app/RendererScreen.h"
#include "shell/app/WindowGeometry.h"

namespace pilezo2 {
namespace {

using testing::OnModal;
using testing::TempWorkDir;

// Before the application exists: the screens this program's tests run on.
QApplication& screensApplication() {
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" PILEZO2_SCREENS_FILE);
  return testing::testApplication();
}

QScreen* screenNamed(const char* name) {
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen->name() == QLatin1String(name)) return screen;
  }
  return nullptr;
}

bool waitFor(const std::function<bool()>& done, int limitMs = 3000) {
  for (int waited = 0; waited < limitMs; waited += 10) {
    if (done()) return true;
    QTest::qWait(10);
  }
  return done();
}

// `shown` (device pixels) holds `picture` with each pixel a factor × factor square whose
// top-left is `origin`, and black everywhere else.
::testing::AssertionResult showsScaled(const QImage& shown, const QImage& picture, int factor, QPoint origin) {
  const QRect target(origin, picture.size() * factor);
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      const QRgb want = target.contains(x, y)
                            ? picture.pixel((x - origin.x()) / factor, (y - origin.y()) / factor)
                            : qRgb(0, 0, 0);
      if (qRgb(qRed(shown.pixel(x, y)), qGreen(shown.pixel(x, y)), qBlue(shown.pixel(x, y))) != (want | 0xFF000000)) {
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << std::hex << shown.pixel(x, y)
                                             << ", not " << want;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

class ScaledWindow : public ::testing::Test {
 protected:
  void TearDown() override {
    game().quitting = true;
    stopGameThread(game());
  }
  // Starts the program with these [Window] lines (music and effects off).
  void start(const std::string& windowLines, QScreen* on = nullptr) {
    std::ofstream("Pilezo2.ini") << "[Prefs]\nMusic=Aucune\nSFX=0\n[Window]\n" << windowLines;
    if (on != nullptr) window().setScreen(on);
    app->startUp();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    settle();
  }
  // Lets queued placements and the full repaint run.
  void settle() { QTest::qWait(150); }

  Game& game() { return app->game(); }
  MainWindow& window() { return app->window(); }
  GameViewWidget& view() { return window().view(); }
  QImage picture() { return app->screen().canvas().copyScreen().copy(QRect(QPoint(0, 0), view().pictureSize())); }
  ::testing::AssertionResult viewShowsPicture() {
    const QImage shown = view().grab().toImage();
    const PicturePlacement placed = placePicture(view().pictureSize(), shown.size());
    return showsScaled(shown, picture(), placed.factor, placed.target.topLeft());
  }
  int pivotColumn() {
    std::lock_guard hold(game().engineLock);
    return game().piece.cells[0].column;
  }

  QApplication& application = screensApplication();
  TempWorkDir dir;
  std::unique_ptr<App> app = std::make_unique<App>();
};

TEST_F(ScaledWindow, ZoomTwoIsTheZoomOnePictureWithEveryPixelDoubled) {
  start("Xpos=100\nYpos=100\nZoom=2\n");
  ASSERT_EQ(view().size(), QSize(650, 816));
  const QImage shown = view().grab().toImage();
  const QImage once = picture();
  ASSERT_EQ(shown.size(), QSize(650, 816));
  EXPECT_TRUE(showsScaled(shown, once, 2, QPoint(0, 0)));
  window().command(kCmdZoomBase + 1);
  settle();
  ASSERT_EQ(view().size(), QSize(325, 408));
  EXPECT_TRUE(showsScaled(view().grab().toImage(), once, 1, QPoint(0, 0)));
  EXPECT_EQ(game().settings.zoom, 1);
  EXPECT_TRUE(window().menuChecked(kCmdZoomBase + 1));
  EXPECT_FALSE(window().menuChecked(kCmdZoomBase + 2));
}

TEST_F(ScaledWindow, AKeyMovesThePieceAtEveryFactorAndInFullScreen) {
  start("Xpos=100\nYpos=100\n");
  withTable(game(), [](PlayerTable& t) {
    t.maxPlayers = 0;
    t.local().ready = 1;
  });
  startGame(game());
  ASSERT_TRUE(localPlaying(game()));
  for (int factor = 1; factor <= 5; ++factor) {
    SCOPED_TRACE(factor);
    const bool fullScreen = factor == 5;
    if (fullScreen) {
      QTest::keyClick(&view(), Qt::Key_F11);
      ASSERT_TRUE(window().isFullScreen());
    } else {
      window().command(kCmdZoomBase + factor);
    }
    settle();
    EXPECT_EQ(view().deviceFactor(), factor);  // full screen: 2160 / 408 gives 5
    const int before = pivotColumn();
    const Qt::Key key = factor % 2 == 1 ? Qt::Key_Left : Qt::Key_Right;
    QTest::keyClick(&view(), key);
    EXPECT_EQ(pivotColumn(), before + (key == Qt::Key_Left ? -1 : 1));
    EXPECT_TRUE(viewShowsPicture());
  }
}

TEST_F(ScaledWindow, AResizeKeepsThePictureCentredAndWhole) {
  start("Xpos=100\nYpos=100\n");
  const QSize extra = window().size() - view().size();
  const struct {
    QSize view;
    int factor;
    QPoint origin;
  } cases[] = {
      {{325, 408}, 1, {0, 0}},   {{700, 900}, 2, {25, 42}}, {{1000, 900}, 2, {175, 42}},
      {{1000, 500}, 1, {337, 46}}, {{1301, 1633}, 4, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view.width());
    window().resize(c.view + extra);
    settle();
    ASSERT_EQ(view().size(), c.view);
    EXPECT_EQ(view().deviceFactor(), c.factor);
    EXPECT_TRUE(showsScaled(view().grab().toImage(), picture(), c.factor, c.origin));
  }
  // The window is never smaller than the picture.
  window().resize(100, 100);
  settle();
  EXPECT_EQ(view().size(), QSize(325, 408));
}

// F11 switches full screen on and off, Escape only leaves it; both are kept for the next run.
TEST_F(ScaledWindow, FullScreenByF11AndEscape) {
  start("Xpos=100\nYpos=100\nZoom=2\n");
  const QRect normal = window().geometry();
  QTest::keyClick(&view(), Qt::Key_F11);
  settle();
  EXPECT_TRUE(window().isFullScreen());
  EXPECT_TRUE(window().menuBar()->isHidden());
  EXPECT_EQ(game().settings.fullscreen, 1);
  EXPECT_TRUE(window().menuChecked(kCmdFullScreen));
  EXPECT_EQ(view().size(), QSize(3840, 2160));
  EXPECT_EQ(view().deviceFactor(), 5);
  EXPECT_TRUE(viewShowsPicture());
  QTest::keyClick(&view(), Qt::Key_Escape);
  settle();
  EXPECT_FALSE(window().isFullScreen());
  EXPECT_FALSE(window().menuBar()->isHidden());
  EXPECT_EQ(game().settings.fullscreen, 0);
  EXPECT_EQ(window().geometry(), normal);
  EXPECT_EQ(view().size(), QSize(650, 816));
  // Escape in a window is an ordinary key.
  QTest::keyClick(&view(), Qt::Key_Escape);
  settle();
  EXPECT_FALSE(window().isFullScreen());
  window().command(kCmdFullScreen);
  settle();
  EXPECT_TRUE(window().isFullScreen());
  EXPECT_EQ(game().settings.xpos, 100) << "full screen's own place is not kept";
  app->shutDown();
  std::ifstream file("Pilezo2.ini");
  const std::string text{std::istreambuf_iterator<char>(file), {}};
  EXPECT_NE(text.find("Zoom=2\n"), std::string::npos);
  EXPECT_NE(text.find("Fullscreen=1\n"), std::string::npos);
}

TEST_F(ScaledWindow, SavedFullScreenOpensFullScreen) {
  start("Xpos=100\nYpos=100\nFullscreen=1\n");
  EXPECT_TRUE(window().isFullScreen());
  EXPECT_TRUE(window().menuChecked(kCmdFullScreen));
  EXPECT_TRUE(viewShowsPicture());
}

// The name box over its row of the table and the console box over the log, at the
// picture's factor, inside the main window, in a window and in full screen.
TEST_F(ScaledWindow, TheBoxesFollowTheScaleOverWhatTheyBelongTo) {
  start("Xpos=100\nYpos=100\nZoom=3\n");
  const auto expectOver = [this](const QWidget& box, const QRect& pictureArea) {
    EXPECT_FALSE(box.isWindow());
    EXPECT_EQ(box.window(), &window());
    EXPECT_EQ(QRect(box.mapToGlobal(QPoint(0, 0)), box.size()),
              QRect(view().mapToGlobal(view().viewRectOf(pictureArea).topLeft()), view().viewRectOf(pictureArea).size()));
  };
  for (const bool fullScreen : {false, true}) {
    SCOPED_TRACE(fullScreen);
    if (fullScreen) window().setFullScreen(true);
    settle();
    const int factor = view().deviceFactor();
    EXPECT_EQ(factor, fullScreen ? 5 : 3);
    QSize boxSize;
    OnModal<NameBox> name([&](NameBox& box) {
      expectOver(box, nameBoxArea(2));
      boxSize = box.size();
      QTest::keyClicks(box.findChild<QLineEdit*>(), "Zoe");
      QTest::keyClick(box.findChild<QLineEdit*>(), Qt::Key_Return);
    });
    char typed[9] = "Nom";
    EXPECT_TRUE(window().editScoreName(2, typed));
    EXPECT_EQ(name.seen(), 1);
    EXPECT_STREQ(typed, "Zoe");
    EXPECT_EQ(boxSize, QSize(kNameBoxWidth, kNameBoxHeight) * factor);
    EXPECT_TRUE(view().isEnabled()) << "the game takes keys again";

    withTable(game(), [](PlayerTable& t) { t.maxPlayers = 6; });
    window().fitWindow();
    settle();
    OnModal<ChatBox> chat([&](ChatBox& box) {
      expectOver(box, QRect(kChatBoxX, kChatBoxY, chatBoxWidth(6), kChatBoxHeight));
      QTest::keyClick(box.findChild<QLineEdit*>(), Qt::Key_Escape);
    });
    QTest::keyClick(&view(), Qt::Key_Return);
    EXPECT_EQ(chat.seen(), 1);
    withTable(game(), [](PlayerTable& t) { t.maxPlayers = 0; });
    window().fitWindow();
  }
}

TEST_F(ScaledWindow, TheFactorIsLoweredToFitTheScreen) {
  // 1920 × 1080 holds 408 × 2 with the menu, not 408 × 3.
  start("Xpos=100\nYpos=2200\nZoom=4\n", screenNamed("b-hd"));
  EXPECT_EQ(view().deviceFactor(), 2);
  EXPECT_EQ(game().settings.zoom, 4) << "the choice is kept for a larger screen";
  const QRect free = screenNamed("b-hd")->availableGeometry();
  EXPECT_TRUE(free.contains(window().frameGeometry())) << window().frameGeometry().x() << "," << window().frameGeometry().y();
  // A network game of 8 is 801 wide: twice is still within 1920.
  withTable(game(), [](PlayerTable& t) { t.maxPlayers = 8; });
  window().fitWindow();
  settle();
  EXPECT_EQ(view().size(), QSize(1602, 816));
  EXPECT_TRUE(free.contains(window().frameGeometry()));
}

TEST_F(ScaledWindow, SharpOnAScreenOfDevicePixelRatioTwo) {
  QScreen* dense = screenNamed("c-dense");
  ASSERT_NE(dense, nullptr);
  const QPoint corner = dense->availableGeometry().topLeft() + QPoint(20, 20);
  start("Xpos=" + std::to_string(corner.x()) + "\nYpos=" + std::to_string(corner.y()) + "\n", dense);
  ASSERT_EQ(window().screen(), dense);
  ASSERT_EQ(view().devicePixelRatioF(), 2.0);
  EXPECT_EQ(view().size(), QSize(325, 408));
  EXPECT_EQ(view().deviceFactor(), 2);
  const QImage shown = view().grab().toImage();
  ASSERT_EQ(shown.size(), QSize(650, 816));
  EXPECT_TRUE(showsScaled(shown, picture(), 2, QPoint(0, 0)));
}

// At ratio 1.5 the factors count in screen pixels too: "x1" is the picture at twice its
// size there, filling the window, never 1.5 times with uneven pixels.
TEST_F(ScaledWindow, SharpOnAScreenOfDevicePixelRatioOneAndAHalf) {
  QScreen* fractional = screenNamed("d-fractional");
  ASSERT_NE(fractional, nullptr);
  const QPoint corner = fractional->availableGeometry().topLeft() + QPoint(20, 20);
  start("Xpos=" + std::to_string(corner.x()) + "\nYpos=" + std::to_string(corner.y()) + "\n", fractional);
  ASSERT_EQ(window().screen(), fractional);
  ASSERT_EQ(view().devicePixelRatioF(), 1.5);
  EXPECT_EQ(view().deviceFactor(), 2);
  const QImage shown = view().grab().toImage();
  EXPECT_TRUE(showsScaled(shown, picture(), 2, QPoint(0, 0)));
}

// A first run centres the window on the primary screen once its frame is known; a saved
// place off every screen comes back whole onto the nearest one.
TEST_F(ScaledWindow, FirstRunCentredWithItsFrame) {
  start("");
  ASSERT_TRUE(waitFor([this] { return !window().frameGeometry().topLeft().isNull(); }));
  settle();
  const QRect outer = window().frameGeometry();
  const QRect primary = QGuiApplication::primaryScreen()->geometry();
  ASSERT_EQ(primary.topLeft(), QPoint(0, 0));
  EXPECT_EQ(outer.x(), (primary.width() - outer.width()) / 2);
  EXPECT_EQ(outer.y(), (primary.height() - outer.height()) / 2);
  EXPECT_EQ(window().frameWidth(), outer.width() - 325);
  EXPECT_EQ(window().frameHeight(), outer.height() - 408);
  EXPECT_EQ(game().settings.xpos, outer.x());
  EXPECT_EQ(game().settings.ypos, outer.y());
}

TEST_F(ScaledWindow, APlaceOffEveryScreenComesBackWhole) {
  start("Xpos=-500\nYpos=100\n");
  EXPECT_EQ(window().frameGeometry().topLeft(), QPoint(0, 100));
  EXPECT_EQ(game().settings.xpos, 0);
}

TEST_F(ScaledWindow, APlaceOnAScreenUnpluggedComesBackWhole) {
  start("Xpos=9000\nYpos=3000\n");
  const QRect outer = window().frameGeometry();
  bool whole = false;
  for (const QScreen* screen : QGuiApplication::screens()) whole |= screen->availableGeometry().contains(outer);
  EXPECT_TRUE(whole) << outer.x() << "," << outer.y();
}

}  // namespace
}  // namespace pilezo2
