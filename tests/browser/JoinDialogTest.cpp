// The whole F4 step on loopback: a server's LAN responder answers the browser's search,
// its row shows the sender's address and the game's TCP port, and joining that row
// gives both back to the caller.
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <cstring>

#include "engine/Game.h"
#include "net/discovery/LanResponder.h"
#include "shell/browser/JoinDialog.h"
#include "shell/browser/ServerBrowserDialog.h"
#include "tests/browser/BrowserTestSupport.h"

namespace pilezo2::browser {
namespace {

// The game's TCP port that the responder advertises. The test expects it both in the listed
// address and in the join target, kept apart from the UDP port the responder binds.
constexpr std::uint16_t kServerGamePort = 6000;

// The server's side: "Partie", 3 of 8 players, level 5, height 2, on 127.0.0.1.
struct LoopbackServer {
  // Fills the settings and player table whose values the browser row must reproduce. Level 5 and
  // height 2 show as "N=05/H=02", and 3 of 8 players show as "3/8".
  LoopbackServer() {
    std::strcpy(settings.netName, "Partie");
    settings.netLevel = 5;
    settings.netHeight = 2;
    players.playerCount = 3;
    players.maxPlayers = 8;
    std::strcpy(config.responderBindAddress, "127.0.0.1");
    config.udpPort = 0;  // any free port
  }
  // startLanResponder's result is returned so the test can assert on it before any search is sent.
  bool start() {
    return startLanResponder(responder, config, settings, players, log, kServerGamePort);
  }

  Settings settings;
  PlayerTable players;
  DiscoveryConfig config;
  MessageLog log;
  // Declared last, so it is destroyed before the settings, players, config and log that start()
  // hands to startLanResponder.
  LanResponder responder;
};

TEST(JoinDialog, ALocalServerIsListedAndJoiningItsRowGivesItsAddressAndGamePort) {
  testing::testApplication();
  testing::TempFolder folder;
  LoopbackServer server;
  ASSERT_TRUE(server.start());

  BrowserOptions options;
  options.favouritesPath = folder.file("Pilezo2.srv");
  std::strcpy(options.discovery.broadcastAddress, "127.0.0.1");
  options.discovery.udpPort = server.responder.boundPort;
  Game game;
  std::strcpy(game.local().name, "Alice");

  QStringList shownRow;
  // Runs on the browser that runJoinDialog shows. It switches to the LAN list, waits for a row,
  // copies its four columns, types a nickname and joins.
  testing::OnModal<ServerBrowserDialog> browse([&shownRow](ServerBrowserDialog& dialog) {
    dialog.findChild<QRadioButton*>(QString::number(kLanRadioId))->click();
    QTreeWidget& lan = dialog.listView(LocalNetwork);
    // If no row comes within waitFor's patience, the dialog is closed instead, so runJoinDialog
    // returns false and the ASSERT below fails rather than the test hanging.
    if (!testing::waitFor([&] { return lan.topLevelItemCount() > 0; })) return dialog.command(kCloseId);
    for (int column = 0; column < 4; ++column) shownRow << lan.topLevelItem(0)->text(column);
    dialog.findChild<QLineEdit*>(QString::number(kNickEditId))->setText("Bob");
    dialog.findChild<QPushButton*>(QString::number(kJoinId))->click();
  });
  JoinTarget target;
  ASSERT_TRUE(runJoinDialog(nullptr, game, options, target));
  EXPECT_EQ(shownRow, (QStringList{"Partie", "127.0.0.1:6000", "3/8", "N=05/H=02"}));
  EXPECT_EQ(target.address, "127.0.0.1");
  EXPECT_EQ(target.port, kServerGamePort);
  EXPECT_STREQ(game.local().name, "Bob");
  // Joining leaves maxPlayers at 1, while closing, in ClosingGivesNoTarget, leaves it at 0.
  EXPECT_EQ(game.players.maxPlayers, 1);

  // The local list comes back with the found server at the next opening.
  BrowserLists saved;
  // Reads back the LocalNetwork rows that the dialog wrote to the favourites file on leaving.
  loadList(saved, LocalNetwork, options.favouritesPath);
  ASSERT_EQ(saved.rows[LocalNetwork].size(), 1u);
  EXPECT_EQ(saved.rows[LocalNetwork][0].address, "127.0.0.1:6000");
}

// A favourite whose port is out of range is refused with a warning captioned "Erreur",
// the browser stays open and nothing is joined; a good row still joins afterwards.
TEST(JoinDialog, AFavouriteWithAPortOutOfRangeIsRefusedAndTheBrowserStaysOpen) {
  testing::testApplication();
  testing::TempFolder folder;
  BrowserOptions options;
  options.favouritesPath = folder.file("Pilezo2.srv");
  std::strcpy(options.discovery.broadcastAddress, "127.0.0.1");
  BrowserLists lists;
  // Row 0 has port 99999, over 65535, and row 1 has an empty port. "127.1:6000" is a good row
  // whose short host is passed on as written.
  lists.rows[Favourites] = {{"Loin", "127.0.0.1:99999", "", ""}, {"Vide", "127.0.0.1:", "", ""},
                            {"Bon", "127.1:6000", "", ""}};
  testing::writeFavourites(options.favouritesPath, lists);
  Game game;

  QStringList warnings;
  // Records each warning as "title|text" and accepts it so the modal box returns control to the
  // browser.
  testing::OnModal<QMessageBox> box([&warnings](QMessageBox& shown) {
    warnings << shown.windowTitle() + "|" + shown.text();
    shown.accept();
  });
  bool stayedOpen = true;
  testing::OnModal<ServerBrowserDialog> browse([&](ServerBrowserDialog& dialog) {
    QTreeWidget& favourites = dialog.listView(Favourites);
    // Only the first two rows, the bad ones, are tried here. Each click must warn, keep the dialog
    // visible and leave the join target's port at 0.
    for (int row = 0; row < 2; ++row) {
      favourites.setCurrentItem(favourites.topLevelItem(row));
      // Rearmed before each click because two warnings are expected, one per bad row.
      box.rearm();
      dialog.findChild<QPushButton*>(QString::number(kJoinId))->click();
      stayedOpen = stayedOpen && dialog.isVisible() && dialog.joinTarget().port == 0;
    }
    favourites.setCurrentItem(favourites.topLevelItem(2));
    dialog.findChild<QPushButton*>(QString::number(kJoinId))->click();
  });
  JoinTarget target;
  ASSERT_TRUE(runJoinDialog(nullptr, game, options, target));
  const QString expected = QString::fromLatin1("Erreur|Le port doit \xeatre compris entre 1 et 65535.");
  // The empty port gives the same warning as the port over range.
  EXPECT_EQ(warnings, (QStringList{expected, expected}));
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(target.address, "127.1");
  EXPECT_EQ(target.port, 6000);
}

TEST(JoinDialog, ClosingGivesNoTarget) {
  testing::testApplication();
  testing::TempFolder folder;
  BrowserOptions options;
  options.favouritesPath = folder.file("Pilezo2.srv");
  std::strcpy(options.discovery.broadcastAddress, "127.0.0.1");
  Game game;
  testing::OnModal<ServerBrowserDialog> close([](ServerBrowserDialog& dialog) {
    dialog.findChild<QPushButton*>(QString::number(kCloseId))->click();
  });
  JoinTarget target;
  // Closing returns false and leaves the target address empty.
  EXPECT_FALSE(runJoinDialog(nullptr, game, options, target));
  EXPECT_EQ(target.address, "");
  EXPECT_EQ(game.players.maxPlayers, 0);
}

}  // namespace
}  // namespace pilezo2::browser
