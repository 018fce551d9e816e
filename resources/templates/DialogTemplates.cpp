/*
 * Builds the widget trees of the program's dialogs. Each build function makes labels, edits, combo
 * boxes, check boxes and sliders, lays them out under one vertical layout set on the dialog, and
 * ends with the OK and cancel row and a fixed size. Every control that code must find later gets
 * its decimal id as its object name, and dialogItem looks it up by that name with findChild. A
 * build function expects a dialog with no layout yet, because it installs its own top layout and
 * fixedDialog then reads that layout back.
 */
#include "resources/templates/DialogTemplates.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QVBoxLayout>

#include "base/text/QtCp1252.h"

namespace pilezo2 {
namespace {

template <typename T>
T* named(T* widget, int id) {
  // The id becomes decimal text, so 1008 becomes "1008". If two controls in one dialog shared an
  // id, findChild would return only one of them.
  widget->setObjectName(QString::number(id));
  return widget;
}

// The texts here are Windows-1252 bytes and are converted before Qt sees them.
QLabel* label(const char* text) { return new QLabel(fromCp1252(text)); }

QComboBox* dropDown(int id) {
  auto* combo = named(new QComboBox, id);
  // The combo is editable so the player can type a value. NoInsert keeps typed text out of the
  // item list, so the value is read from the edit text.
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  return combo;
}

QLineEdit* digitsEdit(int id) {
  auto* edit = named(new QLineEdit, id);
  // The validator accepts only ASCII digits, and also the empty text. It sets no length limit, so
  // a value like 70000 passes and the dialog must check it. The validator is parented to the edit
  // and is destroyed with it.
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
  return edit;
}

// "&OK" (id 1, the default) and "&Annuler" (id 2), right-aligned.
QHBoxLayout* okCancelRow() {
  auto* row = new QHBoxLayout;
  row->addStretch();
  auto* ok = named(new QPushButton(fromCp1252("&OK")), kIdOk);
  // Being the default button makes Enter press OK.
  ok->setDefault(true);
  ok->setAutoDefault(true);
  row->addWidget(ok);
  row->addWidget(named(new QPushButton(fromCp1252("&Annuler")), kIdCancel));
  return row;
}

void fixedDialog(QDialog& dialog, const char* caption) {
  dialog.setWindowTitle(fromCp1252(caption));
  // This removes the help button from the title bar. SetFixedSize pins the dialog to its layout's
  // size hint, so it cannot be resized. The layout must already be set, because layout() is read
  // here.
  dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace

void buildNewGameTemplate(QDialog& dialog) {
  auto* grid = new QGridLayout;
  grid->addWidget(label("Niveau :"), 0, 0);
  grid->addWidget(dropDown(1008), 0, 1);
  grid->addWidget(label("Hauteur :"), 1, 0);
  grid->addWidget(dropDown(1010), 1, 1);
  auto* top = new QVBoxLayout(&dialog);
  top->addLayout(grid);
  top->addLayout(okCancelRow());
  fixedDialog(dialog, "Nouvelle partie");
}

void buildCreateGameTemplate(QDialog& dialog) {
  auto* grid = new QGridLayout;
  int row = 0;
  grid->addWidget(label("Nom de la partie :"), row, 0);
  // row++ is applied to the second widget of each line, so a label and its control share a row.
  // The name edit spans columns 1 and 2.
  grid->addWidget(named(new QLineEdit, 1000), row++, 1, 1, 2);
  grid->addWidget(label("Port :"), row, 0);
  grid->addWidget(named(new QCheckBox(fromCp1252("par d\xe9" "faut")), 1002), row, 1);
  auto* port = digitsEdit(1001);
  // The port edit starts disabled, and the create dialog enables it when the saved port is not the
  // default.
  port->setEnabled(false);
  grid->addWidget(port, row++, 2);
  grid->addWidget(label("Partie publique :"), row, 0);
  grid->addWidget(named(new QCheckBox(fromCp1252("visible sur Internet")), 1003), row++, 1, 1, 2);
  grid->addWidget(label("Joueurs max. :"), row, 0);
  grid->addWidget(dropDown(1007), row++, 1);
  grid->addWidget(label("Niveau :"), row, 0);
  grid->addWidget(dropDown(1008), row++, 1);
  grid->addWidget(label("Hauteur :"), row, 0);
  grid->addWidget(dropDown(1010), row++, 1);
  grid->addWidget(label("Pseudo :"), row, 0);
  grid->addWidget(named(new QLineEdit, 1006), row++, 1, 1, 2);
  auto* top = new QVBoxLayout(&dialog);
  top->addLayout(grid);
  top->addLayout(okCancelRow());
  fixedDialog(dialog, "Cr\xe9" "er une partie en r\xe9seau");
}

void buildControlsTemplate(QDialog& dialog) {
  struct Row {
    const char* text;
    int id;
    int padId;
  };
  // Each row pairs a key edit id with a pad edit id, in the same order as the dialog code's id
  // tables.
  const Row rows[] = {
      {"Se d\xe9placer \xe0 gauche :", 1009, 1030}, {"Se d\xe9placer \xe0 droite :", 1011, 1031},
      {"Pivoter \xe0 gauche :", 1012, 1032},        {"Pivoter \xe0 droite :", 1013, 1033},
      {"Descente rapide :", 1014, 1034},            {"Chute instantann\xe9" "e :", 1017, 1035},
      {"Pause :", 1015, 1036},
  };
  auto* grid = new QGridLayout;
  grid->addWidget(label("Clavier"), 0, 1);
  grid->addWidget(label("Manette"), 0, 2);
  int r = 1;
  for (const Row& row : rows) {
    auto* text = label(row.text);
    grid->addWidget(text, r, 0);
    auto* edit = named(new QLineEdit, row.id);
    edit->setReadOnly(true);
    // The buddy link is how the controls dialog later finds the label text that names an action
    // whose key is already taken.
    text->setBuddy(edit);
    grid->addWidget(edit, r, 1);
    // A pad button binds while either edit of its row has the focus; Tab keeps going
    // from key to key, and a click reaches the pad edit (where Delete unbinds).
    auto* pad = named(new QLineEdit, row.padId);
    pad->setReadOnly(true);
    pad->setFocusPolicy(Qt::ClickFocus);
    grid->addWidget(pad, r++, 2);
  }
  auto* top = new QVBoxLayout(&dialog);
  top->addLayout(grid);
  top->addWidget(named(
      new QCheckBox(fromCp1252("Utiliser le joystick pour diriger les pi\xe8" "ces")), 1016));
  // This label starts empty; the controls dialog fills it with the pad's name.
  top->addWidget(named(new QLabel, 1018));
  top->addLayout(okCancelRow());
  fixedDialog(dialog, "Configuration contr\xf4les");
}

void buildPreferencesTemplate(QDialog& dialog) {
  // Each volume is a horizontal slider with ticks below, in its own titled group box.
  const auto volumeBox = [](const char* title, int id) {
    auto* box = new QGroupBox(fromCp1252(title));
    auto* layout = new QVBoxLayout(box);
    auto* slider = named(new QSlider(Qt::Horizontal), id);
    slider->setTickPosition(QSlider::TicksBelow);
    layout->addWidget(slider);
    return box;
  };
  auto* volumes = new QHBoxLayout;
  volumes->addWidget(volumeBox("Volume musique", 1020));
  volumes->addWidget(volumeBox("Volume bruitages", 1024));

  auto* moveBox = new QGroupBox(fromCp1252("D\xe9placement"));
  auto* moveLayout = new QVBoxLayout(moveBox);
  auto* dropRow = new QHBoxLayout;
  dropRow->addWidget(label("D\xe9lai d'attente lorsque j'active la descente rapide :"));
  auto* delay = digitsEdit(1019);
  // Fixed widths keep the short digit edits from stretching, and the stretch at the end of the row
  // pushes its contents left.
  delay->setFixedWidth(40);
  dropRow->addWidget(delay);
  dropRow->addWidget(label("ms  (de 0 \xe0 200, 25 par d\xe9" "faut)"));
  dropRow->addStretch();
  moveLayout->addLayout(dropRow);
  auto* repeatRow = new QHBoxLayout;
  repeatRow->addWidget(label("R\xe9p\xe9tition gauche/droite : apr\xe8s"));
  auto* repeatDelay = digitsEdit(1021);
  repeatDelay->setFixedWidth(48);
  repeatRow->addWidget(repeatDelay);
  repeatRow->addWidget(label("ms, puis toutes les"));
  auto* repeatRate = digitsEdit(1022);
  repeatRate->setFixedWidth(48);
  repeatRow->addWidget(repeatRate);
  repeatRow->addWidget(label("ms  (250 et 33 par d\xe9" "faut, 0 = aucune)"));
  repeatRow->addStretch();
  moveLayout->addLayout(repeatRow);
  moveLayout->addWidget(named(new QCheckBox(fromCp1252("Montrer o\xf9 la pi\xe8" "ce va tomber")), 1023));

  auto* netBox = new QGroupBox(fromCp1252("R\xe9seau"));
  auto* netLayout = new QVBoxLayout(netBox);
  netLayout->addWidget(
      named(new QCheckBox(fromCp1252("Afficher un message quand j'envoie des lignes")), 1017));
  netLayout->addWidget(
      named(new QCheckBox(fromCp1252("Afficher un message quand je re\xe7ois des lignes")), 1018));

  auto* top = new QVBoxLayout(&dialog);
  top->addLayout(volumes);
  top->addWidget(moveBox);
  top->addWidget(netBox);
  top->addLayout(okCancelRow());
  fixedDialog(dialog, "Pr\xe9" "f\xe9rences");
}

namespace {
// A borderless box that one edit fills; its owner places and sizes it.
void singleEditBox(QDialog& dialog, int id) {
  // setWindowFlags replaces all the flags, which leaves a plain frameless dialog. Zero margins let
  // the edit fill it from edge to edge.
  dialog.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  auto* layout = new QVBoxLayout(&dialog);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* edit = named(new QLineEdit, id);
  edit->setFrame(false);
  layout->addWidget(edit);
}
}  // namespace

void buildChatBoxTemplate(QDialog& dialog) {
  singleEditBox(dialog, 1015);
  // The font set on the dialog passes down to its edit.
  QFont font("Courier New");
  font.setPointSize(8);
  dialog.setFont(font);
}

void buildNameBoxTemplate(QDialog& dialog) { singleEditBox(dialog, 1000); }

}  // namespace pilezo2
