#include "shell/browser/ServerListView.h"

#include <QHeaderView>
#include <QSignalBlocker>

#include "base/text/QtCp1252.h"

namespace pilezo2::browser {
namespace {

const char* const kHeadings[kServerColumns] = {"Nom", "Adresse", "Joueurs", "Param\xe8tres"};

QStringList rowTexts(const ServerRow& row) {
  return {fromCp1252(row.name), fromCp1252(row.address), fromCp1252(row.players),
          fromCp1252(row.params)};
}

}  // namespace

QTreeWidget* makeServerListView(int id, QWidget* parent) {
  auto* view = new QTreeWidget(parent);
  view->setObjectName(QString::number(id));
  view->setColumnCount(kServerColumns);
  QStringList headings;
  for (const char* heading : kHeadings) headings << fromCp1252(heading);
  view->setHeaderLabels(headings);
  for (int column = 0; column < kServerColumns; ++column) {
    view->setColumnWidth(column, kColumnWidths[column]);
  }
  view->header()->setSectionsClickable(false);
  // The last column takes what the first three leave, so "Param\xe8tres" and its values
  // are never cut while the list has room.
  view->header()->setStretchLastSection(true);
  view->setSortingEnabled(false);
  view->setRootIsDecorated(false);
  view->setItemsExpandable(false);
  view->setUniformRowHeights(true);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setAllColumnsShowFocus(true);
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  return view;
}

void showRows(QTreeWidget& view, const std::vector<ServerRow>& rows, int selected) {
  // The rows are redrawn from the lists the window thread keeps; the user's selection
  // signals are for the user's clicks only.
  const QSignalBlocker quiet(view);
  view.clear();
  QList<QTreeWidgetItem*> items;
  for (const ServerRow& row : rows) items.append(new QTreeWidgetItem(rowTexts(row)));
  view.addTopLevelItems(items);
  if (selected >= 0 && selected < view.topLevelItemCount()) {
    QTreeWidgetItem* item = view.topLevelItem(selected);
    view.setCurrentItem(item);
    view.scrollToItem(item);
  }
}

int selectedRow(const QTreeWidget& view) {
  const QList<QTreeWidgetItem*> chosen = view.selectedItems();
  if (chosen.isEmpty()) return -1;
  return view.indexOfTopLevelItem(chosen.front());
}

}  // namespace pilezo2::browser
