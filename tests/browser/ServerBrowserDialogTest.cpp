// Dialog 105 "Rejoindre une partie": its lists and controls, the search and its timers,
// adding, deleting and the popup, and what closing leaves in the favourites file. Every
// datagram goes to a peer socket on 127.0.0.1.
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <cstring>
#include <memory>

#include "engine/Game.h"
#include "shell/browser/AddServerDialog.h"
#include "shell/browser/ServerBrowserDialog.h"
#include "base/text/QtCp1252.h"
#include "tests/browser/BrowserTestSupport.h"

namespace pilezo2::browser {
namespace {

using testing::Peer;
using testing::waitFor;

// Counts stopNetwork calls so the disconnect test can check that the network is stopped exactly
// once.
class CountingNetwork : public NetworkPort {
 public:
  void stopNetwork() override { ++stops; }
  int stops = 0;
};

// Counts drawOpponents calls so the disconnect test can see the opponents being redrawn once.
class CountingView : public GameView {
 public:
  void drawOpponents() override { ++opponentDraws; }
  int opponentDraws = 0;
};

class ServerBrowser : public ::testing::Test {
 protected:
  // The broadcast address, the LAN UDP port and the directory port all point at the peer on
  // 127.0.0.1. That way every datagram the dialog sends can be read back with peer.receive.
  void SetUp() override {
    testing::testApplication();
    options.favouritesPath = folder.file("Pilezo2.srv");
    std::strcpy(options.discovery.broadcastAddress, "127.0.0.1");
    options.discovery.udpPort = peer.port();
    options.discovery.directoryPort = peer.port();
    std::strcpy(game.local().name, "Alice");
    // The dialog reaches the network and the view through the game, so these pointers route its
    // calls into the counters above.
    game.network = &network;
    game.view = &view;
  }

  // Each call replaces any earlier dialog, destroying it. JoinTakesTheSelectedRowAndTheNickname
  // relies on this to open a fresh dialog per case.
  ServerBrowserDialog& open() {
    dialog = std::make_unique<ServerBrowserDialog>(game, options, nullptr);
    dialog->show();
    return *dialog;
  }
  // Controls are looked up by object name, which the dialog sets to the decimal id. The named
  // control must exist, since the pointer is dereferenced unchecked.
  QPushButton& button(int id) { return *dialog->findChild<QPushButton*>(QString::number(id)); }
  QRadioButton& radio(int id) { return *dialog->findChild<QRadioButton*>(QString::number(id)); }
  // The file's rows of every list, as the next opening would load them.
  BrowserLists saved() {
    BrowserLists lists;
    // Each list is loaded separately from the same file into one BrowserLists.
    for (int list = 0; list < kBrowserLists; ++list) loadList(lists, list, options.favouritesPath);
    return lists;
  }
  void seedFile(const BrowserLists& lists) { testing::writeFavourites(options.favouritesPath, lists); }
  // Builds a favourite-style row: name and address only, with players and parameters left empty.
  static ServerRow row(const char* name, const char* address) { return ServerRow{name, address, "", ""}; }

  testing::TempFolder folder;
  Peer peer;
  BrowserOptions options;
  Game game;
  CountingNetwork network;
  CountingView view;
  std::unique_ptr<ServerBrowserDialog> dialog;
};

TEST_F(ServerBrowser, OpensOnTheFavouritesWithTheLocalName) {
  ServerBrowserDialog& d = open();
  EXPECT_EQ(d.windowTitle(), "Rejoindre une partie");
  EXPECT_TRUE(radio(kFavouritesRadioId).isChecked());
  EXPECT_EQ(radio(kLanRadioId).text(), QString::fromLatin1("R\xe9seau &local"));
  EXPECT_EQ(d.currentList(), Favourites);
  for (int list = 0; list < kBrowserLists; ++list) {
    QTreeWidget& v = d.listView(list);
    EXPECT_EQ(v.objectName(), QString::number(kFavouritesViewId + list));
    // Only the favourites list is visible when the dialog opens; the other two wait for their
    // radio button.
    EXPECT_EQ(v.isVisible(), list == Favourites);
    EXPECT_EQ(v.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(v.selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_FALSE(v.header()->sectionsClickable());
    const char* headings[] = {"Nom", "Adresse", "Joueurs", "Param\xe8tres"};
    // Only three widths are fixed. The fourth column stretches, and
    // ParametersColumnStretchesToTheListsWidth checks it instead.
    const int widths[] = {136, 136, 50};
    for (int column = 0; column < 4; ++column) {
      EXPECT_EQ(v.headerItem()->text(column), QString::fromLatin1(headings[column]));
      if (column < 3) {
        EXPECT_EQ(v.columnWidth(column), widths[column]);
      }
    }
  }
}

// The last column reaches the list's right edge, so its heading and the widest value it
// holds are shown whole.
TEST_F(ServerBrowser, ParametersColumnStretchesToTheListsWidth) {
  ServerBrowserDialog& d = open();
  for (int list = 0; list < kBrowserLists; ++list) {
    QTreeWidget& v = d.listView(list);
    v.show();
    // Lets the shown view lay out its header before the column widths are read.
    QCoreApplication::processEvents();
    const int last = v.columnWidth(3);
    // The four columns must fill the viewport exactly, leaving no gap and needing no horizontal
    // scroll.
    EXPECT_EQ(v.columnWidth(0) + v.columnWidth(1) + v.columnWidth(2) + last, v.viewport()->width());
    EXPECT_GE(last, v.header()->sectionSizeHint(3)) << "the heading is cut";
    // "N=20/H=15" is used as the widest parameters text the column has to fit.
    EXPECT_GE(last, v.fontMetrics().horizontalAdvance("N=20/H=15")) << "a value is cut";
  }
  auto* nick = d.findChild<QLineEdit*>(QString::number(kNickEditId));
  EXPECT_EQ(nick->text(), "Alice");
  EXPECT_EQ(nick->maxLength(), 8);
  // On the favourites list there is no search to fetch, and with no network game running there is
  // nothing to disconnect.
  EXPECT_FALSE(button(kFetchId).isEnabled());
  EXPECT_FALSE(button(kDisconnectId).isEnabled());
  EXPECT_TRUE(button(kJoinId).isDefault());
  EXPECT_EQ(d.searchTimer(LocalNetwork).interval(), kLanSearchMs);
  EXPECT_EQ(d.searchTimer(Internet).interval(), kDirectorySearchMs);
}

TEST_F(ServerBrowser, LoadsEachListFromTheFileAndSelectsItsFirstRow) {
  BrowserLists lists;
  lists.rows[Favourites] = {row("Un", "10.0.0.1"), row("Deux", "10.0.0.2")};
  lists.rows[LocalNetwork] = {ServerRow{"Partie", "127.0.0.9:5002", "3/8", "N=05/H=02"}};
  seedFile(lists);
  ServerBrowserDialog& d = open();
  EXPECT_EQ(d.listView(Favourites).topLevelItemCount(), 2);
  // The first row of a loaded list starts selected.
  EXPECT_EQ(d.listView(Favourites).selectedItems().front()->text(0), "Un");
  EXPECT_EQ(d.listView(LocalNetwork).topLevelItem(0)->text(3), "N=05/H=02");
  EXPECT_EQ(d.listView(Internet).topLevelItemCount(), 0);
}

TEST_F(ServerBrowser, FirstShowingOfTheLocalListSearchesAndTheSecondDoesNot) {
  ServerBrowserDialog& d = open();
  radio(kLanRadioId).click();
  const testing::Datagram query = peer.receive();
  // A LAN query is a single zero byte.
  ASSERT_EQ(query.bytes, std::vector<std::uint8_t>{0});
  // While the search is pending, Fetch stays disabled until the search timer runs out.
  EXPECT_TRUE(d.lanPending());
  EXPECT_FALSE(button(kFetchId).isEnabled());

  GameSummary game;
  std::strcpy(game.name, "Partie");
  peer.answer(query, game);
  // waitFor polls the event loop until the answer has become a row.
  ASSERT_TRUE(waitFor([&] { return d.listView(LocalNetwork).topLevelItemCount() == 1; }));

  radio(kFavouritesRadioId).click();
  radio(kLanRadioId).click();
  EXPECT_FALSE(button(kFetchId).isEnabled());  // the first search still holds it
  EXPECT_EQ(d.listView(LocalNetwork).topLevelItemCount(), 1);
  // A refresh goes out now; had the second showing searched again, its query would
  // have come first, from the LAN socket.
  button(kRefreshId).click();
  const testing::Datagram next = peer.receive();
  ASSERT_EQ(next.bytes, std::vector<std::uint8_t>{0});
  EXPECT_NE(next.fromPort, query.fromPort);
}

TEST_F(ServerBrowser, FetchGivesTheButtonBackAfterItsListsDelay) {
  // Short delays let both timers expire quickly; the cases below expect exactly these intervals.
  options.lanSearchMs = 40;
  options.directorySearchMs = 80;
  // The directory ("master") address is set to the peer, so the Internet request can be received
  // there.
  std::snprintf(game.settings.master, sizeof game.settings.master, "127.0.0.1:%u", peer.port());
  ServerBrowserDialog& d = open();
  struct Case {
    int radioId;
    int list;
    int delayMs;
    std::uint8_t request;
  };
  // Each case names the radio to show, the list, the expected timer interval and the first byte
  // the peer must receive.
  const Case cases[] = {{kLanRadioId, LocalNetwork, 40, kQueryByte},
                        {kInternetRadioId, Internet, 80, kListRequestByte}};
  for (const Case& c : cases) {
    radio(c.radioId).click();
    if (c.list == Internet) button(kFetchId).click();  // the Internet list never searches alone
    EXPECT_EQ(peer.receive().bytes, std::vector<std::uint8_t>{c.request});
    EXPECT_FALSE(button(kFetchId).isEnabled());
    EXPECT_EQ(d.searchTimer(c.list).interval(), c.delayMs);
    EXPECT_TRUE(d.searchTimer(c.list).isActive());
    // Fetch is enabled again only when the list's timer has fired, and by then the pending flag
    // must be cleared.
    ASSERT_TRUE(waitFor([&] { return button(kFetchId).isEnabled(); })) << c.list;
    EXPECT_FALSE(c.list == LocalNetwork ? d.lanPending() : d.internetPending());
  }
}

TEST_F(ServerBrowser, InternetFetchListsTheDirectorysEntries) {
  std::snprintf(game.settings.master, sizeof game.settings.master, "127.0.0.1:%u", peer.port());
  ServerBrowserDialog& d = open();
  radio(kInternetRadioId).click();
  EXPECT_EQ(d.listView(Internet).topLevelItemCount(), 0);  // no search by itself
  button(kFetchId).click();
  const testing::Datagram request = peer.receive();
  ASSERT_EQ(request.bytes, std::vector<std::uint8_t>{kListRequestByte});
  DirectoryEntry entry;
  const std::uint8_t listed[4] = {10, 0, 0, 5};
  std::memcpy(entry.address, listed, 4);
  // The GameSummary fields are given in the order name, port, level, height, players, maxPlayers,
  // which yields "3/8" and "N=05/H=02" below.
  entry.game = GameSummary{"Partie", 5002, 5, 2, 3, 8};
  std::uint8_t bytes[kMaxDirectoryEntryBytes];
  const std::size_t size = buildDirectoryEntry(entry, bytes);
  peer.send(request, std::vector<std::uint8_t>(bytes, bytes + size));
  peer.send(request, {0x63, 1, 2});  // not an entry: ignored
  ASSERT_TRUE(waitFor([&] { return d.listView(Internet).topLevelItemCount() == 1; }));
  const QTreeWidgetItem* item = d.listView(Internet).topLevelItem(0);
  EXPECT_EQ((QStringList{item->text(0), item->text(1), item->text(2), item->text(3)}),
            (QStringList{"Partie", "10.0.0.5:5002", "3/8", "N=05/H=02"}));
  // A row appended to an empty list becomes selected.
  EXPECT_TRUE(item->isSelected());
}

TEST_F(ServerBrowser, FetchEmptiesTheListAndTheTimerOfAHiddenListKeepsTheButton) {
  options.lanSearchMs = 20;
  BrowserLists lists;
  lists.rows[LocalNetwork] = {row("Vieille", "10.0.0.1:5002")};
  seedFile(lists);
  ServerBrowserDialog& d = open();
  radio(kLanRadioId).click();
  // The first showing of the LAN list drops the seeded "Vieille" row before searching.
  EXPECT_EQ(d.listView(LocalNetwork).topLevelItemCount(), 0);
  radio(kFavouritesRadioId).click();
  // The 20 ms timer expires while the favourites list is shown.
  ASSERT_TRUE(waitFor([&] { return !d.lanPending(); }));
  EXPECT_FALSE(button(kFetchId).isEnabled());  // favourites shown: no search to offer
  radio(kLanRadioId).click();
  // Back on the LAN list, Fetch is offered because that list's timer already ran out while it was
  // hidden.
  EXPECT_TRUE(button(kFetchId).isEnabled());
}

TEST_F(ServerBrowser, AddingAnAddressAlreadyListedSelectsItsRow) {
  BrowserLists lists;
  lists.rows[Favourites] = {row("A", "10.0.0.1"), row("B", "10.0.0.2"), row("C", "10.0.0.3")};
  seedFile(lists);
  ServerBrowserDialog& d = open();
  std::string typed;
  // Types the current value of typed into the address field and presses the button named "1".
  testing::OnModal<AddServerDialog> add([&typed](AddServerDialog& shown) {
    shown.addressEdit().setText(QString::fromStdString(typed));
    shown.findChild<QPushButton*>("1")->click();
  });
  typed = "10.0.0.2";
  button(kAddId).click();
  QTreeWidget& favourites = d.listView(Favourites);
  EXPECT_EQ(favourites.topLevelItemCount(), 3);
  EXPECT_EQ(favourites.selectedItems().front()->text(0), "B");

  testing::OnModal<AddServerDialog> addNew([](AddServerDialog& shown) {
    shown.addressEdit().setText("10.0.0.9:6000");
    shown.findChild<QPushButton*>("1")->click();
  });
  button(kAddId).click();
  ASSERT_EQ(favourites.topLevelItemCount(), 4);
  // A new address goes in at the top, under the name "<inconnu>", and becomes the selected row.
  EXPECT_EQ(favourites.topLevelItem(0)->text(0), "<inconnu>");
  EXPECT_EQ(favourites.topLevelItem(0)->text(1), "10.0.0.9:6000");
  EXPECT_EQ(favourites.selectedItems().front(), favourites.topLevelItem(0));
}

TEST_F(ServerBrowser, CloseSavesAllThreeLists) {
  BrowserLists lists;
  lists.rows[Favourites] = {row("A", "10.0.0.1"), row("B", "10.0.0.2")};
  lists.rows[LocalNetwork] = {ServerRow{"Partie", "127.0.0.9:5002", "3/8", "N=05/H=02"}};
  lists.rows[Internet] = {ServerRow{"Loin", "10.9.9.9:5003", "1/2", "N=00/H=00"}};
  seedFile(lists);
  // Expected rows come from loading the seeded file, so fields match whatever padding loading
  // gives back.
  BrowserLists expected = saved();  // empty columns come back as their padding
  expected.rows[Favourites].erase(expected.rows[Favourites].begin());
  ServerBrowserDialog& d = open();
  d.listView(Favourites).setFocus();
  QTest::keyClick(&d.listView(Favourites), Qt::Key_Delete);  // deletes "A", the selected row
  button(kCloseId).click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), kCloseId);
  EXPECT_EQ(saved().rows, expected.rows);
  // Three records remain: "B" in favourites plus the one LAN row and the one Internet row.
  EXPECT_EQ(std::filesystem::file_size(options.favouritesPath), 3 * kFavouriteRecordBytes);
}

TEST_F(ServerBrowser, EscapeClosesAndSavesLikeClose) {
  ServerBrowserDialog& d = open();
  QTest::keyClick(&d, Qt::Key_Escape);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), kCloseId);
  // Escape writes the file even though every list is empty.
  EXPECT_TRUE(std::filesystem::exists(options.favouritesPath));
}

TEST_F(ServerBrowser, JoiningWithoutASelectedRowDoesNothing) {
  ServerBrowserDialog& d = open();
  button(kJoinId).click();
  // Return on the list tries to join as well, and with no selection it also does nothing.
  QTest::keyClick(&d.listView(Favourites), Qt::Key_Return);
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(game.players.maxPlayers, 0);
  EXPECT_EQ(d.joinTarget().address, "");
  // No file is written, because the dialog never closed.
  EXPECT_FALSE(std::filesystem::exists(options.favouritesPath));
}

TEST_F(ServerBrowser, JoinTakesTheSelectedRowAndTheNickname) {
  struct Case {
    const char* address;
    const char* host;
    std::uint16_t port;
  };
  // An address without a port joins on 5002. A port given after the colon is used as written, up
  // to 65535.
  const Case cases[] = {{"10.0.0.1", "10.0.0.1", 5002},
                        {"pilezo.exemple.org:6000", "pilezo.exemple.org", 6000},
                        {"10.0.0.2:65535", "10.0.0.2", 65535}};  // "10.0.0.2:" is refused
  for (const Case& c : cases) {
    BrowserLists lists;
    lists.rows[Favourites] = {row("A", c.address)};
    seedFile(lists);
    // Sets the state that a join resets: playerCount and ready go to 0, level goes to 0 and
    // maxPlayers becomes 1.
    game.players.playerCount = 3;
    game.local().ready = 1;
    game.level = 7;
    ServerBrowserDialog& d = open();
    // A Latin-1 nickname with accented letters must reach both the local player's name and
    // settings.nick unchanged.
    d.findChild<QLineEdit*>(QString::number(kNickEditId))->setText(QString::fromLatin1("J\xe9r\xf4me"));
    button(kJoinId).click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), kJoinId);
    EXPECT_EQ(d.joinTarget().address, c.host);
    EXPECT_EQ(d.joinTarget().port, c.port);
    EXPECT_STREQ(game.local().name, "J\xe9r\xf4me");
    EXPECT_STREQ(game.settings.nick, "J\xe9r\xf4me");
    EXPECT_EQ(game.players.maxPlayers, 1);
    EXPECT_EQ(game.players.playerCount, 0);
    EXPECT_EQ(game.local().ready, 0);
    // level is read with load().
    EXPECT_EQ(game.level.load(), 0);
  }
}

TEST_F(ServerBrowser, DoubleClickJoinsAndTheDeleteKeyDeletes) {
  BrowserLists lists;
  lists.rows[Favourites] = {row("A", "10.0.0.1"), row("B", "10.0.0.2:5003")};
  seedFile(lists);
  ServerBrowserDialog& d = open();
  QTreeWidget& v = d.listView(Favourites);
  // Delete removes "A", the selected first row, and leaves no row selected.
  QTest::keyClick(&v, Qt::Key_Delete);
  ASSERT_EQ(v.topLevelItemCount(), 1);
  EXPECT_TRUE(v.selectedItems().isEmpty());
  const QRect cell = v.visualItemRect(v.topLevelItem(0));
  QTest::mouseDClick(v.viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_TRUE(d.isVisible());  // nothing was selected: no join
  // A single click selects the remaining row "B"; the following double-click then joins it on port
  // 5003.
  QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(v.viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(d.result(), kJoinId);
  EXPECT_EQ(d.joinTarget().port, 5003);
}

TEST_F(ServerBrowser, PopupOffersFavouritesOnlyFromTheOtherLists) {
  BrowserLists lists;
  lists.rows[Favourites] = {row("A", "10.0.0.1")};
  lists.rows[LocalNetwork] = {ServerRow{"Partie", "127.0.0.9:5002", "3/8", "N=05/H=02"}};
  seedFile(lists);
  // A long LAN delay keeps the search timer from expiring during the test.
  options.lanSearchMs = 1000000;
  ServerBrowserDialog& d = open();
  QAction* addFavourite = d.popupMenu().findChild<QAction*>(QString::number(kMenuAddFavouriteId));
  // Row "A" is selected on opening, so a popup is prepared. Adding to favourites is disabled
  // because this already is the favourites list.
  ASSERT_TRUE(d.preparePopup());
  EXPECT_FALSE(addFavourite->isEnabled());
  EXPECT_EQ(d.popupMenu().title(), "&Serveur");

  radio(kLanRadioId).click();  // the first showing empties the list and searches
  EXPECT_FALSE(d.preparePopup());  // nothing selected: no popup
  // Feeds a row to the LAN list directly, the way an answer to the search would.
  d.receiveRow(LocalNetwork, lists.rows[LocalNetwork][0]);
  ASSERT_TRUE(d.preparePopup());
  EXPECT_TRUE(addFavourite->isEnabled());
  addFavourite->trigger();
  QTreeWidget& favourites = d.listView(Favourites);
  ASSERT_EQ(favourites.topLevelItemCount(), 2);
  // The copied favourite goes to the top of the favourites list and keeps only name and address;
  // the players column is empty.
  EXPECT_EQ(favourites.topLevelItem(0)->text(0), "Partie");
  EXPECT_EQ(favourites.topLevelItem(0)->text(1), "127.0.0.9:5002");
  EXPECT_EQ(favourites.topLevelItem(0)->text(2), "");

  d.popupMenu().findChild<QAction*>(QString::number(kMenuDeleteId))->trigger();
  // Delete acts on the list being shown, here the LAN list, whose only row goes away.
  EXPECT_EQ(d.listView(LocalNetwork).topLevelItemCount(), 0);
}

TEST_F(ServerBrowser, PopupRefreshAsksTheRowsHostAndItsAnswerUpdatesEveryListWithIt) {
  const std::string address = "127.0.0.1:6000";
  BrowserLists lists;
  lists.rows[Favourites] = {row("Ancien", address.c_str())};
  lists.rows[Internet] = {row("Ailleurs", address.c_str()), row("Autre", "127.0.0.1")};
  seedFile(lists);
  ServerBrowserDialog& d = open();
  d.popupMenu().findChild<QAction*>(QString::number(kMenuRefreshId))->trigger();
  const testing::Datagram query = peer.receive();
  ASSERT_EQ(query.bytes, std::vector<std::uint8_t>{0});
  GameSummary game;
  std::strcpy(game.name, "Neuve");
  game.port = 6000;
  game.players = 2;
  game.maxPlayers = 4;
  game.level = 3;
  peer.answer(query, game);
  ASSERT_TRUE(waitFor([&] { return d.listView(Favourites).topLevelItem(0)->text(0) == "Neuve"; }));
  const QTreeWidgetItem* internet = d.listView(Internet).topLevelItem(0);
  EXPECT_EQ(internet->text(0), "Neuve");
  EXPECT_EQ(internet->text(1), QString::fromStdString(address));
  EXPECT_EQ(internet->text(2), "2/4");
  EXPECT_EQ(internet->text(3), "N=03/H=00");
  EXPECT_EQ(d.listView(Internet).topLevelItem(1)->text(0), "Autre");  // port 5002: not it
}

TEST_F(ServerBrowser, DisconnectIsOfferedOnlyWhileANetworkGameRuns) {
  // Disconnect is offered only when options say a network game is running.
  options.networkRunning = true;
  game.players.playerCount = 4;
  ServerBrowserDialog& d = open();
  ASSERT_TRUE(button(kDisconnectId).isEnabled());
  button(kDisconnectId).click();
  EXPECT_EQ(network.stops, 1);
  // Disconnecting stops the network, keeps only the local player, redraws the opponents once and
  // disables the button, leaving the dialog open.
  EXPECT_EQ(game.players.playerCount, 1);
  EXPECT_EQ(view.opponentDraws, 1);
  EXPECT_FALSE(button(kDisconnectId).isEnabled());
  EXPECT_TRUE(d.isVisible());
}

}  // namespace
}  // namespace pilezo2::browser
