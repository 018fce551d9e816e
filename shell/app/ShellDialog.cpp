/*
 * Shared plumbing for the game's modal dialogs. The OK button calls the subclass's onOk and Cancel
 * rejects. warn hands a Windows-1252 message to a replaceable sink, which by default opens a
 * warning box. The helpers read a number from the leading characters of a combo box or edit, or
 * fill a combo with a range of numbers.
 */
#include "shell/app/ShellDialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "resources/templates/DialogTemplates.h"
#include "base/settings/Settings.h"
#include "base/text/QtCp1252.h"

namespace pilezo2 {
namespace {

// Only the first `chars` characters count: with chars 2, the text "125" is cut to "12" before
// conversion.
int numberOfText(const QString& text, int chars) {
  return strToInt(toCp1252(text.left(chars)).constData());
}

}  // namespace

ShellDialog::ShellDialog(QWidget* parent) : QDialog(parent) {
  warningSink_ = [](QWidget* owner, const QString& text) {
    QMessageBox::warning(owner, fromCp1252("Erreur"), text);
  };
}

void ShellDialog::connectOkCancel() {
  connect(dialogItem<QPushButton>(*this, kIdOk), &QPushButton::clicked, this, [this] { onOk(); });
  connect(dialogItem<QPushButton>(*this, kIdCancel), &QPushButton::clicked, this,
          &QDialog::reject);
}

void ShellDialog::warn(const char* text) { warningSink_(this, fromCp1252(text)); }

int numberIn(const QComboBox* combo, int chars) { return numberOfText(combo->currentText(), chars); }

int numberIn(const QLineEdit* edit, int chars) { return numberOfText(edit->text(), chars); }

// Both ends are included: first 1 and last 3 give the items "1", "2" and "3"; nothing is added
// when first > last.
void fillNumbers(QComboBox* combo, int first, int last) {
  for (int n = first; n <= last; ++n) combo->addItem(QString::number(n));
}

}  // namespace pilezo2
