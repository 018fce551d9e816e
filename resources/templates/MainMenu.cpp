/*
 * Builds the main window's menu bar from a constant table of popups and items, storing each item's
 * command number in its action's data. It also maps actions back to commands: commandOf turns an
 * action into its number, and findCommand walks the bar's popups, one level deep, for the first
 * action with a given number. findCommand finds nothing until buildMainMenu has filled the bar.
 */
#include "resources/templates/MainMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "base/text/QtCp1252.h"

namespace pilezo2 {
namespace {

// Command 0 marks a separator in the table, and commandOf also returns 0 for an action that
// carries no command.
constexpr int kSeparator = 0;

struct ItemTemplate {
  int command;
  const char* text;  // the part after the tab is the key shown; the key itself is read as a key press
  bool grayed;
  bool checkable;
};

struct PopupTemplate {
  const char* caption;
  std::initializer_list<ItemTemplate> items;
};

// The last three popups each start with one checkable item at the base of their command range.
const PopupTemplate kMenu[] = {
    {"&Partie",
     {{kCmdSolo, "&Un joueur\tF2", false, false},
      {kCmdCreate, "&Cr\xe9" "er\tF3", false, false},
      {kCmdJoin, "&Rejoindre\tF4", false, false},
      {kSeparator, "", false, false},
      {kCmdDisconnect, "Se &d\xe9" "connecter", true, false},
      {kSeparator, "", false, false},
      {kCmdQuit, "&Quitter", false, false}}},
    {"&Options",
     {{kCmdControls, "&Contr\xf4les\tF5", false, false},
      {kCmdEffects, "&Bruitages\tF6", false, true},
      {kCmdPreferences, "&Pr\xe9" "f\xe9rences\tF7", false, false},
      {kSeparator, "", false, false},
      {kCmdZoomBase + 1, "Taille x&1", false, true},
      {kCmdZoomBase + 2, "Taille x&2", false, true},
      {kCmdZoomBase + 3, "Taille x&3", false, true},
      {kCmdZoomBase + 4, "Taille x&4", false, true},
      {kCmdFullScreen, "Plein \xe9" "cran\tF11", false, true}}},
    {kMusicMenu, {{kCmdMusicBase, "Aucune", false, true}}},
    {kImageMenu, {{kCmdImageBase, "Aucune", false, true}}},
    {kBlocksMenu, {{kCmdBlocksBase, "Aucun", false, true}}},
};

}  // namespace

void buildMainMenu(QMenuBar& bar) {
  for (const auto& popup : kMenu) {
    QMenu* menu = bar.addMenu(fromCp1252(popup.caption));
    for (const auto& item : popup.items) {
      if (item.command == kSeparator) {
        menu->addSeparator();
        continue;
      }
      // The text after the tab is shown as the key but sets no shortcut.
      QAction* action = menu->addAction(fromCp1252(item.text));
      action->setData(item.command);
      action->setCheckable(item.checkable);
      action->setEnabled(!item.grayed);
    }
  }
}

int commandOf(const QAction* action) {
  return action != nullptr && action->data().isValid() ? action->data().toInt() : 0;
}

QAction* findCommand(const QMenuBar& bar, int command) {
  for (QAction* top : bar.actions()) {
    if (top->menu() == nullptr) continue;
    for (QAction* item : top->menu()->actions()) {
      // A search for 0 stops at the first action without data, such as a separator.
      if (commandOf(item) == command) return item;
    }
  }
  return nullptr;
}

}  // namespace pilezo2
