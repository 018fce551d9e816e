#include "shell/browser/AddServerDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "shell/browser/BrowserText.h"
#include "shell/browser/DialogUnits.h"
#include "shell/settings/Settings.h"

namespace pilezo2::browser {
namespace {

constexpr const char* kCaption = "Ajouter un serveur";
constexpr const char* kExamples =
    "Exemples d'adresses valides :\n"
    "192.168.0.1\t\t\t<ip>\n"
    "192.168.0.1:5002\t\t<ip:port>\n"
    "pilezo.exemple.org\t\t<nom>\n"
    "pilezo.exemple.org:5002\t<nom:port>";

template <typename T>
T* placed(T* widget, int id, QRect where) {
  if (id != 0) widget->setObjectName(QString::number(id));
  widget->setGeometry(where);
  return widget;
}

}  // namespace

AddServerDialog::AddServerDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(fromCp1252(kCaption));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setFixedSize(dialogRect(0, 0, 157, 95).size());
  auto* label = placed(new QLabel(fromCp1252("Adresse :"), this), 0, dialogRect(5, 7, 30, 10));
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  edit_ = placed(new QLineEdit(this), kAddressEditId, dialogRect(41, 5, 110, 12));
  edit_->setMaxLength(static_cast<int>(kAddressChars));
  auto* examples = placed(new QLabel(fromCp1252(kExamples), this), 0, dialogRect(5, 25, 145, 43));
  examples->setObjectName("examples");
  examples->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* ok = placed(new QPushButton(fromCp1252("&OK"), this), 1, dialogRect(24, 75, 50, 14));
  ok->setDefault(true);
  ok->setAutoDefault(true);
  auto* cancel = placed(new QPushButton(fromCp1252("&Annuler"), this), 2, dialogRect(84, 75, 50, 14));
  connect(ok, &QPushButton::clicked, this, [this] { onOk(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  edit_->setFocus();
}

void AddServerDialog::onOk() {
  char buffer[kAddressChars + 1] = {};
  const std::string typed = toCp1252(edit_->text(), kAddressChars);
  typed.copy(buffer, kAddressChars);
  removeSpaces(buffer);
  address_ = buffer;
  // Nothing left: the dialog stays open for another try.
  if (!address_.empty()) accept();
}

}  // namespace pilezo2::browser
