#pragma once
// One of the browser's three report-style lists: four left-aligned columns of fixed
// widths, single full-row selection always shown, headers that do not sort.
#include <QTreeWidget>
#include <vector>

#include "net/discovery/ServerRow.h"

namespace pilezo2::browser {

inline constexpr int kServerColumns = 4;
inline constexpr int kColumnWidths[kServerColumns] = {136, 136, 50, 70};

QTreeWidget* makeServerListView(int id, QWidget* parent);
// Shows the rows in order and selects `selected` (-1: nothing).
void showRows(QTreeWidget& view, const std::vector<ServerRow>& rows, int selected);
// The selected row's index, -1 when none.
int selectedRow(const QTreeWidget& view);

}  // namespace pilezo2::browser
