#pragma once
// Dialog 111: the borderless box laid over the name column of a new top-ten row.
#include <QDialog>
#include <QPoint>

namespace pilezo2 {

inline constexpr int kNameBoxX = 234;     // over the name column of the table
inline constexpr int kNameBoxY = 105;     // the first row's top
inline constexpr int kNameBoxRowStep = 24;
inline constexpr int kNameBoxWidth = 70;
inline constexpr int kNameBoxHeight = 18;
inline constexpr int kNameBoxChars = 8;

class NameBox : public QDialog {
 public:
  // `topLeft` in screen coordinates; `name` is Windows-1252.
  NameBox(QWidget* owner, QPoint topLeft, const char* name);
  // On OK, the typed name (at most 8 characters and the 0 byte) into `name`.
  void takeName(char* name) const;
};

// Where the box goes for a row, relative to the game view's top-left.
inline QPoint nameBoxOffset(int row) { return {kNameBoxX, kNameBoxY + kNameBoxRowStep * row}; }

}  // namespace pilezo2
