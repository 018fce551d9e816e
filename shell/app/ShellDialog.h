#pragma once
// What the game's modal dialogs share: OK runs the dialog's checks, a failed check shows
// its message in a warning box captioned "Erreur" and leaves the dialog open.
#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;

namespace pilezo2 {

class ShellDialog : public QDialog {
 public:
  using WarningSink = std::function<void(QWidget* parent, const QString& text)>;
  // Tests read the messages instead of a modal box.
  void setWarningSink(WarningSink sink) { warningSink_ = std::move(sink); }

 protected:
  explicit ShellDialog(QWidget* parent);
  // Wires buttons 1 and 2 once the template is built.
  void connectOkCancel();
  virtual void onOk() = 0;
  void warn(const char* text);  // Windows-1252

 private:
  WarningSink warningSink_;
};

// StrToIntA of the first `chars` characters, as GetDlgItemTextA with a short buffer reads.
int numberIn(const QComboBox* combo, int chars);
int numberIn(const QLineEdit* edit, int chars);
void fillNumbers(QComboBox* combo, int first, int last);

}  // namespace pilezo2
