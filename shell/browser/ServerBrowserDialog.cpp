/*
 * The server browser holds three lists (favourites, local network, Internet), each a view with its
 * radio button, laid out from fixed tables in dialog units. Rows live in lists_ and the views show
 * them; syncSelection copies the views' selections back before any change or save. A receive
 * thread started in openBrowser hands rows and refresh answers to RowSink, which queues them to
 * the window thread. addresses_, a copy of each list's addresses kept under addressLock_, lets
 * that thread match refresh answers without reading lists_. closeBrowser stops the timers and
 * sockets, saves the lists and ends the dialog, once.
 */
#include "shell/browser/ServerBrowserDialog.h"

#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <cstring>

#include "engine/Engine.h"
#include "engine/TableAccess.h"
#include "net/Address.h"
#include "net/discovery/Favourites.h"
#include "shell/browser/AddServerDialog.h"
#include "shell/browser/DialogUnits.h"
#include "shell/browser/ServerListView.h"
#include "base/text/QtCp1252.h"

namespace pilezo2::browser {
namespace {

constexpr const char* kCaption = "Rejoindre une partie";
constexpr const char* kUnknownName = "<inconnu>";

// Positions and sizes in dialog units.
struct ButtonSpec {
  int id;
  const char* text;
  int x, y, width, height;
};

// Each spec's id is also its button's object name; button() finds it by that name, and
// connectControls wires it to command().
const ButtonSpec kButtons[] = {
    {kRefreshId, "&Mettre \xe0 jour", 145, 145, 65, 14},
    {kFetchId, "R\xe9" "cu&p\xe9rer liste", 215, 145, 65, 14},
    {kJoinId, "&Rejoindre", 5, 165, 65, 14},
    {kDisconnectId, "Se &d\xe9" "connecter", 75, 165, 65, 14},
    {kAddId, "&Ajouter", 145, 165, 65, 14},
    {kCloseId, "&Fermer", 215, 165, 65, 14},
};

// Indexed by list number, in the same order as kViewIds.
const ButtonSpec kRadios[kBrowserLists] = {
    {kFavouritesRadioId, "Fa&voris", 5, 130, 39, 10},
    {kLanRadioId, "R\xe9seau &local", 105, 130, 57, 10},
    {kInternetRadioId, "&Internet", 220, 130, 40, 10},
};

const int kViewIds[kBrowserLists] = {kFavouritesViewId, kLanViewId, kInternetViewId};

struct MenuSpec {
  int id;
  const char* text;
};

const MenuSpec kPopupItems[] = {
    {kMenuJoinId, "&Rejoindre"},
    {kMenuAddFavouriteId, "&Ajouter aux favoris"},
    {kMenuRefreshId, "&Mettre \xe0 jour"},
    {kMenuDeleteId, "&Supprimer"},
};

}  // namespace

// Hands the receive thread's rows to the window thread without waiting for it. Calls
// still queued when the dialog goes away are dropped with it.
class ServerBrowserDialog::RowSink final : public BrowserRowSink {
 public:
  explicit RowSink(ServerBrowserDialog& dialog) : dialog_(dialog) {}
  void appendRow(int list, const ServerRow& row) override {
    ServerBrowserDialog* dialog = &dialog_;
    QMetaObject::invokeMethod(
        dialog, [dialog, list, row] { dialog->receiveRow(list, row); }, Qt::QueuedConnection);
  }
  // Runs on the receive thread: the reply is matched against addresses_ here, and only the
  // matching addresses travel to the window thread.
  void refreshRows(const RefreshReply& reply) override {
    ServerBrowserDialog* dialog = &dialog_;
    std::set<std::string> matching = dialog->addressesMatching(reply);
    if (matching.empty()) return;  // an answer that matches no row changes nothing
    QMetaObject::invokeMethod(
        dialog, [dialog, reply, matching] { dialog->receiveRefresh(reply, matching); },
        Qt::QueuedConnection);
  }

 private:
  ServerBrowserDialog& dialog_;
};

ServerBrowserDialog::ServerBrowserDialog(Game& game, const BrowserOptions& options,
                                         QWidget* parent)
    : QDialog(parent), game_(game), options_(options), sink_(std::make_unique<RowSink>(*this)) {
  buildControls();
  connectControls();
  openBrowser();
}

ServerBrowserDialog::~ServerBrowserDialog() {
  // The receive thread must be gone before the sink it writes to.
  closeBrowserSockets(sockets_);
}

void ServerBrowserDialog::buildControls() {
  setWindowTitle(fromCp1252(kCaption));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  const DialogUnits units(*this);
  setFixedSize(units.size(287, 186));
  for (int list = 0; list < kBrowserLists; ++list) {
    views_[list] = makeServerListView(kViewIds[list], this);
    // All three views share one rectangle; only the shown list's view is visible, and showList
    // swaps them.
    views_[list]->setGeometry(units.rect(5, 4, 275, 120));
    views_[list]->setVisible(list == Favourites);
    // The filter on the view catches the Delete key; the filter on its viewport catches double
    // clicks.
    views_[list]->installEventFilter(this);
    views_[list]->viewport()->installEventFilter(this);
    radios_[list] = new QRadioButton(fromCp1252(kRadios[list].text), this);
    radios_[list]->setObjectName(QString::number(kRadios[list].id));
    const ButtonSpec& r = kRadios[list];
    placeText(*radios_[list], units.rect(r.x, r.y, r.width, r.height));
  }
  auto* label = new QLabel(fromCp1252("Pseudo :"), this);
  placeText(*label, units.rect(5, 148, 29, 8));
  nick_ = new QLineEdit(this);
  nick_->setObjectName(QString::number(kNickEditId));
  nick_->setGeometry(units.rect(37, 146, 103, 12));
  nick_->setMaxLength(kNickChars);
  for (const ButtonSpec& spec : kButtons) {
    auto* push = new QPushButton(fromCp1252(spec.text), this);
    push->setObjectName(QString::number(spec.id));
    push->setGeometry(units.rect(spec.x, spec.y, spec.width, spec.height));
    // Rejoindre is the default button, so Enter joins.
    push->setAutoDefault(spec.id == kJoinId);
    push->setDefault(spec.id == kJoinId);
  }
  popup_ = new QMenu(fromCp1252("&Serveur"), this);
  for (const MenuSpec& item : kPopupItems) {
    QAction* action = popup_->addAction(fromCp1252(item.text));
    // Each action is named by its id, so preparePopup can find the add-to-favourites item.
    action->setObjectName(QString::number(item.id));
    const int id = item.id;
    connect(action, &QAction::triggered, this, [this, id] { command(id); });
  }
}

void ServerBrowserDialog::connectControls() {
  for (const ButtonSpec& spec : kButtons) {
    const int id = spec.id;
    connect(button(id), &QPushButton::clicked, this, [this, id] { command(id); });
  }
  for (int list = 0; list < kBrowserLists; ++list) {
    const int id = kRadios[list].id;
    connect(radios_[list], &QRadioButton::clicked, this, [this, id] { command(id); });
    connect(views_[list], &QTreeWidget::customContextMenuRequested, this,
            [this] { showPopup(); });
  }
  lanTimer_.setInterval(options_.lanSearchMs);
  directoryTimer_.setInterval(options_.directorySearchMs);
  connect(&lanTimer_, &QTimer::timeout, this, [this] { searchEnded(LocalNetwork); });
  connect(&directoryTimer_, &QTimer::timeout, this, [this] { searchEnded(Internet); });
}

void ServerBrowserDialog::openBrowser() {
  radios_[Favourites]->setChecked(true);
  nick_->setText(fromCp1252(withTable(game_, [](PlayerTable& t) {
    // strnlen bounds the read to kNickChars, so a name with no zero within that length is still
    // cut there.
    return std::string(t.local().name, strnlen(t.local().name, kNickChars));
  })));
  // Disconnect is offered only while a network game runs. Fetching starts disabled because
  // Favourites is shown first.
  button(kDisconnectId)->setEnabled(options_.networkRunning);
  button(kFetchId)->setEnabled(false);
  for (int list = 0; list < kBrowserLists; ++list) {
    loadList(lists_, list, options_.favouritesPath);
    redraw(list);
  }
  // Sockets open and receiving starts only after every list and addresses_ are filled, so an early
  // answer can already match its row.
  openBrowserSockets(sockets_);
  startBrowserReceive(sockets_, *sink_);
}

QPushButton* ServerBrowserDialog::button(int id) const {
  return findChild<QPushButton*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

void ServerBrowserDialog::command(int id) {
  switch (id) {
    case kJoinId: return join();
    case kCloseId: return closeBrowser(kCloseId);
    case kFavouritesRadioId:
      showList(Favourites);
      button(kFetchId)->setEnabled(false);
      return;
    case kLanRadioId:
      showList(LocalNetwork);
      // The first time the LAN list is shown it is fetched at once. After that the fetch button
      // only follows whether a search is still waiting.
      if (lanNeverFetched_) {
        lanNeverFetched_ = false;
        return fetchList();
      }
      button(kFetchId)->setEnabled(!lanPending_);
      return;
    case kInternetRadioId:
      showList(Internet);
      button(kFetchId)->setEnabled(!internetPending_);
      return;
    case kRefreshId: return refreshList();
    case kAddId: return addByHand();
    case kDisconnectId: return disconnect();
    case kFetchId: return fetchList();
    case kMenuJoinId:
      // Queued, so the join runs after the popup's exec has returned.
      QMetaObject::invokeMethod(this, [this] { command(kJoinId); }, Qt::QueuedConnection);
      return;
    case kMenuAddFavouriteId: return addToFavourites();
    case kMenuRefreshId: return refreshSelected();
    case kMenuDeleteId: return deleteSelected();
    default: return;
  }
}

// The views hold the user's clicks; the lists take them before they change or are saved.
void ServerBrowserDialog::syncSelection() {
  for (int list = 0; list < kBrowserLists; ++list) lists_.selected[list] = selectedRow(*views_[list]);
}

void ServerBrowserDialog::redraw(int list) {
  showRows(*views_[list], lists_.rows[list], lists_.selected[list]);
  std::vector<std::string> addresses;
  for (const ServerRow& row : lists_.rows[list]) addresses.push_back(row.address);
  // addresses_ is written under the lock because RowSink reads it from the receive thread.
  std::lock_guard hold(addressLock_);
  addresses_[list] = std::move(addresses);
}

std::set<std::string> ServerBrowserDialog::addressesMatching(const RefreshReply& reply) {
  std::set<std::string> candidates;
  {
    std::lock_guard hold(addressLock_);
    for (const auto& addresses : addresses_) candidates.insert(addresses.begin(), addresses.end());
  }
  std::set<std::string> matching;
  // Matching runs outside the lock, on the copied set.
  for (const std::string& address : candidates) {
    if (rowMatchesRefresh(address, reply)) matching.insert(address);
  }
  return matching;
}

void ServerBrowserDialog::showList(int list) {
  views_[currentList_]->hide();
  currentList_ = list;
  views_[list]->show();
  radios_[list]->setChecked(true);
}

void ServerBrowserDialog::receiveRow(int list, const ServerRow& row) {
  // Rows queued before closing arrive after closed_ is set and are ignored, so the saved lists
  // stay as they were.
  if (closed_) return;
  syncSelection();
  appendRow(lists_, list, row);
  redraw(list);
}

void ServerBrowserDialog::receiveRefresh(const RefreshReply& reply,
                                         const std::set<std::string>& matching) {
  if (closed_) return;
  syncSelection();
  for (int list = 0; list < kBrowserLists; ++list) {
    for (ServerRow& row : lists_.rows[list]) {
      // Every row with a matching address is updated in all three lists: a server kept in
      // favourites and found on the LAN is refreshed in both.
      if (matching.count(row.address) == 0) continue;
      row.name = reply.game.name;
      row.players = playersText(reply.game);
      row.params = paramsText(reply.game);
    }
    redraw(list);
  }
}

void ServerBrowserDialog::join() {
  syncSelection();
  const int selected = lists_.selected[currentList_];
  // With no row selected, the click does nothing.
  if (selected < 0) return;
  // A row from the file or typed by hand may name a port no game can have: the player
  // is told, and nothing is opened on a port wrapped to 16 bits.
  const auto server = net::parseAddress(lists_.rows[currentList_][selected].address, kDiscoveryPort);
  // An address net::parseAddress refuses shows kPortMessage and keeps the browser open.
  if (!server) {
    QMessageBox::warning(this, fromCp1252("Erreur"), fromCp1252(kPortMessage));
    return;
  }
  joinTarget_ = JoinTarget{server->host, server->port};
  // A zeroed buffer of kNameBytes; the same bytes go to the settings' nick and to the local
  // player's name.
  char name[kNameBytes] = {};
  toCp1252(nick_->text(), name, sizeof name);
  std::memcpy(game_.settings.nick, name, sizeof name);
  withTable(game_, [&name](PlayerTable& t) {
    std::memcpy(t.local().name, name, sizeof name);
    t.maxPlayers = 1;  // a network game until the Welcome gives the real value
    t.playerCount = 0;
    t.local().ready = 0;
  });
  game_.level = 0;
  game_.height = 0;
  // closeBrowser(kJoinId) makes exec return kJoinId, which runJoinDialog reads as a join.
  closeBrowser(kJoinId);
}

void ServerBrowserDialog::closeBrowser(int result) {
  // Any second call does nothing.
  if (closed_) return;
  closed_ = true;
  lanTimer_.stop();
  directoryTimer_.stop();
  // Sockets close before saving so no more rows arrive, and syncSelection runs first, as before
  // every save.
  closeBrowserSockets(sockets_);
  syncSelection();
  saveLists(lists_, options_.favouritesPath);
  done(result);
}

// Escape and the window's close button come here too, so the lists are saved on every way out.
void ServerBrowserDialog::reject() { closeBrowser(kCloseId); }

void ServerBrowserDialog::refreshList() {
  QPushButton* refresh = button(kRefreshId);
  // The button is off while a refresh request is sent for each row of the shown list; the answers
  // come back later through RowSink.
  refresh->setEnabled(false);
  for (const ServerRow& row : lists_.rows[currentList_]) {
    sendRowRefresh(sockets_, options_.discovery, row);
  }
  refresh->setEnabled(true);
}

void ServerBrowserDialog::addByHand() {
  AddServerDialog add(this);
  if (add.exec() != QDialog::Accepted) return;
  syncSelection();
  // A server typed by hand enters the shown list named "<inconnu>" until a refresh answer brings
  // its real name.
  addServer(lists_, currentList_, kUnknownName, add.address());
  redraw(currentList_);
}

void ServerBrowserDialog::disconnect() {
  game_.network->stopNetwork();
  leaveNetworkGame(game_);
  // Its button goes off, since no network game is left to leave.
  button(kDisconnectId)->setEnabled(false);
  nick_->setFocus();
}

void ServerBrowserDialog::fetchList() {
  if (currentList_ == Favourites) return;  // the button is never offered there
  // Clearing the rows and redrawing also empties this list's addresses_, so late refresh answers
  // from the old search no longer match.
  lists_.rows[currentList_].clear();
  lists_.selected[currentList_] = -1;
  redraw(currentList_);
  if (currentList_ == LocalNetwork) {
    lanPending_ = true;
    sendLanQuery(sockets_, options_.discovery);
    lanTimer_.start();
  } else {
    internetPending_ = true;
    // The Internet list asks the directory named in settings.master.
    sendDirectoryRequest(sockets_, options_.discovery, game_.settings.master);
    directoryTimer_.start();
  }
  button(kFetchId)->setEnabled(false);
}

// The timers keep firing until the dialog closes; each tick only gives the button back.
void ServerBrowserDialog::searchEnded(int list) {
  (list == LocalNetwork ? lanPending_ : internetPending_) = false;
  // When another list is shown, the button waits for that list's radio handler, which reads the
  // pending flag.
  if (currentList_ == list) button(kFetchId)->setEnabled(true);
}

void ServerBrowserDialog::addToFavourites() {
  syncSelection();
  const int selected = lists_.selected[currentList_];
  if (selected < 0) return;
  const ServerRow& row = lists_.rows[currentList_][selected];
  // Name and address are cut to the row field limits before the row is added.
  const std::string name = row.name.substr(0, kRowNameChars);
  const std::string address = row.address.substr(0, kRowAddressChars);
  addServer(lists_, Favourites, name, address);
  redraw(Favourites);
}

void ServerBrowserDialog::refreshSelected() {
  syncSelection();
  const int selected = lists_.selected[currentList_];
  if (selected < 0) return;
  sendRowRefresh(sockets_, options_.discovery, lists_.rows[currentList_][selected]);
}

void ServerBrowserDialog::deleteSelected() {
  syncSelection();
  const int selected = lists_.selected[currentList_];
  if (selected < 0) return;
  auto& rows = lists_.rows[currentList_];
  // The deleted row cannot stay selected, so the selection drops to -1.
  rows.erase(rows.begin() + selected);
  lists_.selected[currentList_] = -1;
  redraw(currentList_);
}

bool ServerBrowserDialog::preparePopup() {
  syncSelection();
  // No popup opens when no row is selected.
  if (lists_.selected[currentList_] < 0) return false;
  const auto id = QString::number(kMenuAddFavouriteId);
  // Adding to favourites is offered on the other two lists only.
  popup_->findChild<QAction*>(id)->setEnabled(currentList_ != Favourites);
  return true;
}

void ServerBrowserDialog::showPopup() {
  if (preparePopup()) popup_->exec(QCursor::pos());
}

bool ServerBrowserDialog::eventFilter(QObject* watched, QEvent* event) {
  // A double click anywhere in the list joins the selected row, as on the row itself.
  if (event->type() == QEvent::MouseButtonDblClick &&
      watched == views_[currentList_]->viewport()) {
    // command(kJoinId) goes through join, which does nothing when no row is selected.
    command(kJoinId);
    return true;
  }
  // Delete on the shown view removes its selected row, and the key is consumed.
  if (event->type() == QEvent::KeyPress && watched == views_[currentList_] &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    deleteSelected();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace pilezo2::browser
