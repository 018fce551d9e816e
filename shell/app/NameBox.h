#pragma once
// Dialog 111: the borderless box laid over the name column of a new top-ten row. The
// window that opens it places it over the picture.
#include <QDialog>
#include <QRect>

namespace pilezo2 {

inline constexpr int kNameBoxX = 234;     // over the name column of the table
inline constexpr int kNameBoxY = 105;     // the first row's top
inline constexpr int kNameBoxRowStep = 24;
inline constexpr int kNameBoxWidth = 70;
inline constexpr int kNameBoxHeight = 18;
inline constexpr int kNameBoxChars = 8;

class NameBox : public QDialog {
 public:
  // `name` is Windows-1252.
  NameBox(QWidget* owner, const char* name);
  // On OK, the typed name (at most 8 characters and the 0 byte) into `name`.
  void takeName(char* name) const;
};

// Where the box goes for a row, in the picture's pixels.
inline QRect nameBoxArea(int row) {
  return {kNameBoxX, kNameBoxY + kNameBoxRowStep * row, kNameBoxWidth, kNameBoxHeight};
}

}  // namespace pilezo2
