#include "shell/app/AppIcon.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>

#include "base/Version.h"

namespace pilezo2 {
namespace {

constexpr int kIconSize = 32;
constexpr int kCell = 8;

QPixmap drawnIcon() {
  QPixmap pixmap(kIconSize, kIconSize);
  pixmap.fill(Qt::black);
  QPainter p(&pixmap);
  struct Block {
    int column, row;
    QColor colour;
  };
  // A T falling onto a row with a gap.
  const Block blocks[] = {
      {1, 0, QColor(128, 128, 255)}, {0, 1, QColor(128, 128, 255)}, {1, 1, QColor(128, 128, 255)},
      {2, 1, QColor(128, 128, 255)}, {0, 3, QColor(255, 0, 0)},     {1, 3, QColor(0, 192, 0)},
      {3, 3, QColor(255, 128, 0)},   {3, 2, QColor(255, 128, 0)},
  };
  for (const Block& b : blocks) {
    const QRect cell(b.column * kCell, b.row * kCell, kCell, kCell);
    p.fillRect(cell, b.colour);
    p.setPen(Qt::white);
    p.drawLine(cell.topLeft(), cell.topRight());
    p.drawLine(cell.topLeft(), cell.bottomLeft());
  }
  return pixmap;
}

}  // namespace

QIcon appIcon() {
  const QString shipped = QStringLiteral(PILEZO2_ICON_PATH);
  // An installed copy finds its icons where the package put them, in the icon theme.
  const QString themed = QString::fromLatin1(kAppId);
  if (QIcon::hasThemeIcon(themed)) return QIcon::fromTheme(themed);
  if (!shipped.isEmpty() && QFile::exists(shipped)) return QIcon(shipped);
  return QIcon(drawnIcon());
}

}  // namespace pilezo2
