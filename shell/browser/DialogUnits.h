#pragma once
// The browser's dialogs are laid out in dialog units, as their templates give them: a
// horizontal unit is a quarter of the dialog font's average character width, a vertical
// unit an eighth of its height. Measuring the font the dialog really uses keeps texts
// inside their controls whatever face the desktop gives.
#include <QFontMetrics>
#include <QRect>
#include <QWidget>
#include <algorithm>

namespace pilezo2::browser {

class DialogUnits {
 public:
  explicit DialogUnits(const QWidget& dialog) {
    const QFontMetrics metrics(dialog.font());
    const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    baseX_ = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
    baseY_ = metrics.height();
  }
  QRect rect(int x, int y, int width, int height) const {
    return QRect(x * baseX_ / 4, y * baseY_ / 8, width * baseX_ / 4, height * baseY_ / 8);
  }
  QSize size(int width, int height) const { return rect(0, 0, width, height).size(); }

 private:
  int baseX_ = 6;
  int baseY_ = 13;
};

// A text control placed at its template rectangle, widened when its text needs more.
inline void placeText(QWidget& control, const QRect& where) {
  QRect fitted = where;
  fitted.setWidth(std::max(where.width(), control.sizeHint().width()));
  control.setGeometry(fitted);
}

}  // namespace pilezo2::browser
