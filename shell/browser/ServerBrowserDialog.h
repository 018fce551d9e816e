#pragma once
// Dialog 105 "Rejoindre une partie": favourites, local network and Internet lists, the
// nickname, the search, refresh, add and disconnect commands, popup menu 113 and the two
// search timers. The lists live here on the window thread; the receive thread's rows
// reach them through queued calls.
#include <QDialog>
#include <QTimer>
#include <array>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/Game.h"
#include "net/discovery/ServerBrowser.h"
#include "net/discovery/ServerRow.h"
#include "shell/browser/BrowserOptions.h"

class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace pilezo2::browser {

// Control and menu ids of dialog 105 and menu 113, kept as object names.
enum BrowserId : int {
  kJoinId = 1,
  kCloseId = 2,
  kFavouritesViewId = 1003,
  kLanViewId = 1004,
  kInternetViewId = 1005,
  kNickEditId = 1006,
  kFavouritesRadioId = 1017,
  kLanRadioId = 1018,
  kInternetRadioId = 1020,
  kRefreshId = 1021,
  kAddId = 1022,
  kDisconnectId = 1023,
  kFetchId = 1024,
  kMenuJoinId = 40010,
  kMenuAddFavouriteId = 40011,
  kMenuRefreshId = 40012,
  kMenuDeleteId = 40013,
};
inline constexpr int kNickChars = 8;

class ServerBrowserDialog : public QDialog {
 public:
  ServerBrowserDialog(Game& game, const BrowserOptions& options, QWidget* parent);
  ~ServerBrowserDialog() override;

  // Runs a command as its button or menu item would.
  void command(int id);
  const BrowserLists& lists() const { return lists_; }
  int currentList() const { return currentList_; }
  bool lanPending() const { return lanPending_; }
  bool internetPending() const { return internetPending_; }
  const JoinTarget& joinTarget() const { return joinTarget_; }
  QTreeWidget& listView(int list) { return *views_[list]; }
  // The popup as the last right click left it; false when no row is selected.
  QMenu& popupMenu() { return *popup_; }
  bool preparePopup();
  const QTimer& searchTimer(int list) const { return list == LocalNetwork ? lanTimer_ : directoryTimer_; }

  // From the receive thread, through queued calls.
  void receiveRow(int list, const ServerRow& row);
  // `matching` holds the row addresses the receive thread found to be the answering game.
  void receiveRefresh(const RefreshReply& reply, const std::set<std::string>& matching);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override;

 private:
  class RowSink;

  void buildControls();
  void connectControls();
  void openBrowser();
  void syncSelection();
  void redraw(int list);
  void showList(int list);
  void join();
  void closeBrowser(int result);
  void refreshList();
  void addByHand();
  void disconnect();
  void fetchList();
  void searchEnded(int list);
  void addToFavourites();
  void refreshSelected();
  void deleteSelected();
  void showPopup();
  QPushButton* button(int id) const;
  std::set<std::string> addressesMatching(const RefreshReply& reply);

  Game& game_;
  BrowserOptions options_;
  BrowserLists lists_;
  BrowserSockets sockets_;
  std::unique_ptr<RowSink> sink_;
  // Every row's address, for the receive thread to match refresh answers against:
  // resolving a machine name may take a while and must not hold up the window.
  std::mutex addressLock_;
  std::array<std::vector<std::string>, kBrowserLists> addresses_;
  std::array<QTreeWidget*, kBrowserLists> views_{};
  std::array<QRadioButton*, kBrowserLists> radios_{};
  QLineEdit* nick_ = nullptr;
  QMenu* popup_ = nullptr;
  QTimer lanTimer_;        // timer 0
  QTimer directoryTimer_;  // timer 1
  int currentList_ = Favourites;
  bool lanPending_ = false;
  bool internetPending_ = false;
  bool lanNeverFetched_ = true;
  bool closed_ = false;
  JoinTarget joinTarget_;
};

}  // namespace pilezo2::browser
