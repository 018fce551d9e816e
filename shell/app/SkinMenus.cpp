/*
 * Finds a popup by its caption in the menu bar and rebuilds it. Items past the first `keep` are
 * deleted, then a separator and one checkable item per skin name are added, each carrying its
 * command number in the action's data. checkMenuByText sets the check marks by comparing item
 * texts, so it sees only the items the last fill made.
 */
#include "shell/app/SkinMenus.h"

#include <QMenu>
#include <QMenuBar>

#include "render/SkinList.h"
#include "base/text/QtCp1252.h"

namespace pilezo2 {

QMenu* findMenuPopup(const QMenuBar& bar, const char* caption) {
  const QString text = fromCp1252(caption);
  for (QAction* top : bar.actions()) {
    if (top->text() == text) return top->menu();
    if (top->menu() == nullptr) continue;
    for (QAction* item : top->menu()->actions()) {
      if (item->text() == text) return item->menu();
    }
  }
  return nullptr;
}

void fillSkinMenu(QMenuBar& bar, const char* caption, int base, int keep, const char* folder,
                  const char* extension) {
  fillSkinMenu(bar, caption, base, keep, std::vector<std::string>{folder}, extension);
}

void fillSkinMenu(QMenuBar& bar, const char* caption, int base, int keep,
                  const std::vector<std::string>& folders, const char* extension) {
  QMenu* popup = findMenuPopup(bar, caption);
  if (popup == nullptr) return;
  const QList<QAction*> items = popup->actions();
  // Removes from the end down to index keep, so the indices still to be visited stay valid: with
  // keep 2 and five items, items 4, 3 and 2 go.
  for (qsizetype i = items.size() - 1; i >= keep; --i) {
    popup->removeAction(items[i]);
    delete items[i];
  }
  const std::vector<std::string> names = listSkinNames(folders, extension);
  // With no names the kept items stand alone, without a separator.
  if (names.empty()) return;
  popup->addSeparator();
  // With base 300 and keep 2, the first name gets command 302, the next 303.
  int command = base + keep;
  for (const std::string& name : names) {
    QAction* action = popup->addAction(fromCp1252(name.c_str()));
    action->setData(command++);
    action->setCheckable(true);
  }
}

void checkMenuByText(const QMenuBar& bar, const char* caption, const char* name) {
  QMenu* popup = findMenuPopup(bar, caption);
  if (popup == nullptr) return;
  const QString text = fromCp1252(name);
  for (QAction* item : popup->actions()) {
    if (item->isSeparator()) continue;
    item->setChecked(item->text() == text);
  }
}

}  // namespace pilezo2
