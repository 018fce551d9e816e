#pragma once
// The browser's dialogs are laid out in dialog units of an 8-point "MS Sans Serif" face,
// whose average character is 6 x 13 pixels: a horizontal unit is a quarter of the
// width, a vertical unit an eighth of the height.
#include <QRect>

namespace pilezo2::browser {

inline constexpr int kBaseUnitX = 6;
inline constexpr int kBaseUnitY = 13;

inline QRect dialogRect(int x, int y, int width, int height) {
  return QRect(x * kBaseUnitX / 4, y * kBaseUnitY / 8, width * kBaseUnitX / 4,
               height * kBaseUnitY / 8);
}

}  // namespace pilezo2::browser
