/*
 * Builds the add-server dialog by hand in dialog units: an address edit with its label, a grid of
 * example addresses, and OK and Cancel. Each control is widened or moved when the font needs more
 * room than the template gave. OK reads the edit as Windows-1252 without spaces and closes the
 * dialog only for an address net::parseAddress accepts.
 */
#include "shell/browser/AddServerDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "net/Address.h"
#include "shell/browser/DialogUnits.h"
#include "base/settings/Settings.h"
#include "base/text/QtCp1252.h"

namespace pilezo2::browser {
namespace {

constexpr const char* kCaption = "Ajouter un serveur";
constexpr const char* kExamplesHeading = "Exemples d'adresses valides :";
// An address of each form and the form it shows.
constexpr const char* kExamples[][2] = {
    {"192.168.0.1", "<ip>"},
    {"192.168.0.1:5002", "<ip:port>"},
    {"pilezo.exemple.org", "<nom>"},
    {"pilezo.exemple.org:5002", "<nom:port>"},
};

// Plain text: "<ip>" is text, not a tag.
QLabel* plainLabel(const char* text) {
  auto* label = new QLabel(fromCp1252(text));
  label->setTextFormat(Qt::PlainText);
  return label;
}

QWidget* examplesLabel() {
  auto* examples = new QWidget;
  examples->setObjectName("examples");
  auto* grid = new QGridLayout(examples);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setVerticalSpacing(0);
  // The heading spans both columns. Each example follows on its own row, the address in column 0
  // and its form in column 1, which alone stretches.
  grid->addWidget(plainLabel(kExamplesHeading), 0, 0, 1, 2);
  int row = 1;
  for (const auto& example : kExamples) {
    grid->addWidget(plainLabel(example[0]), row, 0);
    grid->addWidget(plainLabel(example[1]), row++, 1);
  }
  grid->setColumnStretch(1, 1);
  return examples;
}

}  // namespace

AddServerDialog::AddServerDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(fromCp1252(kCaption));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  const DialogUnits units(*this);
  auto* label = plainLabel("Adresse :");
  label->setParent(this);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // placeText widens the label past its 30 units when its text needs more.
  placeText(*label, units.rect(5, 7, 30, 10));
  edit_ = new QLineEdit(this);
  // Object names carry the template's ids: the edit is item 1019, OK is "1" and Cancel is "2".
  edit_->setObjectName(QString::number(kAddressEditId));
  edit_->setMaxLength(static_cast<int>(kAddressChars));
  auto* examples = examplesLabel();
  examples->setParent(this);
  // The examples block grows past its 145×43 units when its own size hint is larger; the edit and
  // the dialog then widen to its right edge.
  QRect examplesRect = units.rect(5, 25, 145, 43);
  examplesRect.setSize(examplesRect.size().expandedTo(examples->sizeHint()));
  examples->setGeometry(examplesRect);
  // The edit starts right of its label's text and reaches the dialog's right margin.
  const QRect editRect = units.rect(41, 5, 110, 12);
  // The edit starts 4 pixels after the label's text or at the template's left, whichever is
  // further right.
  const int editLeft = std::max(editRect.left(), label->geometry().left() + label->sizeHint().width() + 4);
  const int right = std::max(editRect.right(), examplesRect.right());
  edit_->setGeometry(QRect(QPoint(editLeft, editRect.top()), QPoint(right, editRect.bottom())));
  auto* ok = new QPushButton(fromCp1252("&OK"), this);
  ok->setObjectName("1");
  ok->setGeometry(units.rect(24, 75, 50, 14));
  ok->setDefault(true);
  ok->setAutoDefault(true);
  auto* cancel = new QPushButton(fromCp1252("&Annuler"), this);
  cancel->setObjectName("2");
  cancel->setGeometry(units.rect(84, 75, 50, 14));
  const QSize templateSize = units.size(157, 95);
  // The width is the template's 157 units, or the widest control's right edge plus a 6-unit
  // margin.
  setFixedSize(std::max(templateSize.width(), right + units.rect(0, 0, 6, 0).width()),
               templateSize.height());
  // Buttons below the examples even when the font made them taller.
  const int buttonsTop = std::max(ok->y(), examplesRect.bottom() + units.rect(0, 0, 0, 4).height());
  ok->move(ok->x(), buttonsTop);
  cancel->move(cancel->x(), buttonsTop);
  // The height grows the same way, keeping 6 units under the moved buttons.
  setFixedHeight(std::max(templateSize.height(), buttonsTop + ok->height() + units.rect(0, 0, 0, 6).height()));
  connect(ok, &QPushButton::clicked, this, [this] { onOk(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  edit_->setFocus();
}

void AddServerDialog::onOk() {
  // The zeroed buffer holds kAddressChars bytes plus one, and toCp1252 is given its whole size.
  char buffer[kAddressChars + 1] = {};
  toCp1252(edit_->text(), buffer, sizeof buffer);
  removeSpaces(buffer);
  // address_ is overwritten on every OK press, before the checks below.
  address_ = buffer;
  // Nothing left: the dialog stays open for another try.
  if (address_.empty()) return;
  // A port the parser refuses shows kPortMessage and leaves the dialog open for another try.
  if (!net::parseAddress(address_, net::kDefaultGamePort)) {
    QMessageBox::warning(this, fromCp1252("Erreur"), fromCp1252(kPortMessage));
    return;
  }
  accept();
}

}  // namespace pilezo2::browser
