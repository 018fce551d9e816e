// The real program when its network game ends and no other game takes its place: a join
// that finds no server, a server that goes away. The well goes back to what it showed
// before any game, without the lobby's prompts, and the opponents' panel is emptied.
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <sys/socket.h>
#include <unistd.h>

#include "ShellTestSupport.h"
#include "engine/TableAccess.h"
#include "net/discovery/Favourites.h"
#include "render/Geometry.h"
#include "render/qt/QtCanvas.h"
#include "resources/templates/MainMenu.h"
#include "shell/app/App.h"
#include "shell/app/GameViewWidget.h"
#include "shell/app/MainWindow.h"
#include "shell/app/RendererScreen.h"
#include "shell/browser/ServerBrowserDialog.h"
#include "tests/net/NetHarness.h"

namespace pilezo2 {
namespace {

using testing::OnModal;
using testing::TempWorkDir;

constexpr int kPatienceMs = 10000;
const QRect kWellArea(kWellX, kWellY, kWellWidth, kWellHeight);
const QRect kOpponentsPanel(325, 2, 474, 142);

// A loopback port nobody listens on.
std::uint16_t closedPort() {
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(probe);
  return ntohs(address.sin_port);
}

// The favourites file with one row, joined from the browser the way a player does.
void joinFavourite(App& app, std::uint16_t port) {
  BrowserLists lists;
  lists.rows[Favourites] = {{"Salon", "127.0.0.1:" + std::to_string(port), "", ""}};
  ASSERT_TRUE(saveLists(lists, kFavouritesFileName));
  OnModal<browser::ServerBrowserDialog> join([](browser::ServerBrowserDialog& dialog) {
    QTreeWidget& favourites = dialog.listView(Favourites);
    favourites.setCurrentItem(favourites.topLevelItem(0));
    dialog.findChild<QPushButton*>(QString::number(browser::kJoinId))->click();
  });
  QTest::keyClick(&app.window().view(), Qt::Key_F4);
  ASSERT_EQ(join.seen(), 1);
}

QImage screenPart(App& app, const QRect& part) {
  QTest::qWait(100);  // what the network threads asked for is drawn by now
  return app.screen().canvas().copyScreen().copy(part);
}

bool allBlack(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if ((image.pixel(x, y) & 0xFFFFFF) != 0) return false;
    }
  }
  return true;
}

class NetworkEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    app.startUp();
    noGame = screenPart(app, kWellArea);
  }
  bool networkGame() { return isNetworkGame(app.game()); }
  // The well as it was before any game, within the patience of a slow machine.
  bool showsNoGame() {
    return QTest::qWaitFor([&] { return screenPart(app, kWellArea) == noGame; }, kPatienceMs);
  }

  QApplication& application = testing::testApplication();
  TempWorkDir dir;
  App app;
  QImage noGame;
};

TEST_F(NetworkEnd, AJoinThatFindsNoServerLeavesTheLookOfNoGame) {
  joinFavourite(app, closedPort());
  EXPECT_TRUE(showsNoGame()) << "the lobby's prompts are still shown";
  EXPECT_FALSE(networkGame());
  EXPECT_TRUE(allBlack(screenPart(app, kOpponentsPanel)));
  EXPECT_FALSE(app.window().menuEnabled(kCmdDisconnect));
}

TEST_F(NetworkEnd, AServerThatGoesAwayLeavesTheLookOfNoGame) {
  net::testing::Copy server("Anne");
  const std::uint16_t port = net::testing::createServer(server, 2);
  joinFavourite(app, port);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return withTable(app.game(), [](PlayerTable& t) { return t.playerCount == 2; }); }, kPatienceMs));
  ASSERT_NE(screenPart(app, kWellArea), noGame) << "the lobby is shown while the game lasts";
  ASSERT_FALSE(allBlack(screenPart(app, kOpponentsPanel)));

  server.session.stopNetwork();
  EXPECT_TRUE(showsNoGame()) << "the lobby's prompts are still shown";
  EXPECT_FALSE(networkGame());
  EXPECT_TRUE(allBlack(screenPart(app, kOpponentsPanel)));
}

}  // namespace
}  // namespace pilezo2
