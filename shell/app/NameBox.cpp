/*
 * Builds the name box from its template, shows the current name fully selected so that typing
 * replaces it, and lets Enter accept. takeName then copies the edited text back as Windows-1252.
 */
#include "shell/app/NameBox.h"

#include <QLineEdit>

#include "resources/templates/DialogTemplates.h"
#include "base/text/QtCp1252.h"

namespace pilezo2 {
namespace {
constexpr int kNameEdit = 1000;
}

NameBox::NameBox(QWidget* owner, const char* name) : QDialog(owner) {
  buildNameBoxTemplate(*this);
  setFixedSize(kNameBoxWidth, kNameBoxHeight);
  auto* edit = dialogItem<QLineEdit>(*this, kNameEdit);
  edit->setMaxLength(kNameBoxChars);
  edit->setText(fromCp1252(name));
  edit->selectAll();
  // Enter confirms (there is no button to be the default); Escape cancels.
  connect(edit, &QLineEdit::returnPressed, this, &QDialog::accept);
}

void NameBox::takeName(char* name) const {
  // The size passed is the 8 characters plus the terminating byte, so the buffer must hold 9.
  toCp1252(dialogItem<QLineEdit>(*this, kNameEdit)->text(), name, kNameBoxChars + 1);
}

}  // namespace pilezo2
