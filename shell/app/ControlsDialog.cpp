#include "shell/app/ControlsDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <cstdio>
#include <cstring>

#include "engine/Game.h"
#include "resources/templates/DialogTemplates.h"
#include "shell/app/DialogMessages.h"
#include "shell/app/JoystickControl.h"
#include "shell/app/PadButtons.h"
#include "base/text/QtCp1252.h"

namespace pilezo2 {
namespace {

// The edits in the order of the keys they bind.
constexpr std::array<int, 7> kEditIds = {1009, 1011, 1012, 1013, 1014, 1017, 1015};
// The pad button of each row, and the action it binds.
constexpr std::array<int, 7> kPadEditIds = {1030, 1031, 1032, 1033, 1034, 1035, 1036};
constexpr std::array<PadAction, 7> kPadActions = {PadAction::MoveLeft, PadAction::MoveRight, PadAction::TurnLeft,
                                                  PadAction::TurnRight, PadAction::MoveDown, PadAction::MoveFall,
                                                  PadAction::Pause};
constexpr int kJoystickBox = 1016;
constexpr int kPadNameLabel = 1018;
constexpr std::size_t kPadBindingBytes = sizeof Settings{}.padPause;
constexpr int kKeyMessageBytes = 128;

}  // namespace

ControlsDialog::ControlsDialog(Game& game, JoystickControl& joystick, QWidget* parent)
    : ShellDialog(parent), game_(game), joystick_(joystick) {
  buildControlsTemplate(*this);
  connectOkCancel();
  for (int i = 0; i < kKeyCount; ++i) {
    keys_[i] = *setting(i);
    dialogItem<QLineEdit>(*this, kEditIds[i])->installEventFilter(this);
    showKey(i);
  }
  dialogItem<QCheckBox>(*this, kJoystickBox)->setChecked(game.settings.useJoy != 0);
  pads_ = game.settings;
  for (int id : kPadEditIds) dialogItem<QLineEdit>(*this, id)->installEventFilter(this);
  showPadButtons();
  joystick_.listen([this](int button) { padPressed(button); }, [this] { showPadName(); });
  showPadName();
}

ControlsDialog::~ControlsDialog() { joystick_.stopListening(); }

void ControlsDialog::showPadButtons() {
  for (int i = 0; i < kKeyCount; ++i) {
    dialogItem<QLineEdit>(*this, kPadEditIds[i])->setText(fromCp1252(padActionLabel(pads_, kPadActions[i]).c_str()));
  }
}

void ControlsDialog::showPadName() {
  const std::string name = joystick_.padName();
  dialogItem<QLabel>(*this, kPadNameLabel)
      ->setText(name.empty() ? fromCp1252("Aucune manette") : fromCp1252("Manette : ") + QString::fromUtf8(name.c_str()));
}

// The row whose key edit or pad edit has the focus, or -1.
int ControlsDialog::focusedRow() const {
  for (int i = 0; i < kKeyCount; ++i) {
    if (dialogItem<QLineEdit>(*this, kEditIds[i])->hasFocus() ||
        dialogItem<QLineEdit>(*this, kPadEditIds[i])->hasFocus())
      return i;
  }
  return -1;
}

void ControlsDialog::padPressed(int button) {
  const int row = focusedRow();
  const char* name = padButtonName(button);
  if (row < 0 || *name == '\0') return;
  char* binding = padBinding(pads_, kPadActions[row]);
  std::strncpy(binding, name, kPadBindingBytes - 1);
  binding[kPadBindingBytes - 1] = '\0';
  showPadButtons();
}

std::uint16_t* ControlsDialog::setting(int index) {
  Settings& s = game_.settings;
  std::uint16_t* fields[kKeyCount] = {&s.moveLeft, &s.moveRight, &s.turnLeft, &s.turnRight,
                                      &s.moveDown, &s.moveFall,  &s.pause};
  return fields[index];
}

void ControlsDialog::showKey(int index) {
  dialogItem<QLineEdit>(*this, kEditIds[index])->setText(fromCp1252(keyName(keys_[index]).c_str()));
}

// Every press in a focused edit binds that key; the dialog's own navigation keys and
// the program's command keys pass untouched. The event always goes on to the edit.
bool ControlsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (isReservedKey(key->key())) return false;
  // In a pad edit, Delete or Backspace gives the action back its standard buttons; no
  // key is bound there.
  for (int i = 0; i < kKeyCount; ++i) {
    if (watched != dialogItem<QLineEdit>(*this, kPadEditIds[i])) continue;
    if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) {
      padBinding(pads_, kPadActions[i])[0] = '\0';
      showPadButtons();
    }
    return false;
  }
  const KeyCode code = keyCodeOf(*key);
  if (code == kNoKeyCode) return false;
  for (int i = 0; i < kKeyCount; ++i) {
    if (watched != dialogItem<QLineEdit>(*this, kEditIds[i])) continue;
    // One key for two actions would leave one of them out of reach.
    const int holder = actionUsing(code, i);
    if (holder >= 0) {
      refuseKey(holder);
      return false;
    }
    keys_[i] = code;
    showKey(i);
  }
  return false;
}

int ControlsDialog::actionUsing(KeyCode code, int except) const {
  for (int j = 0; j < kKeyCount; ++j) {
    if (j != except && keys_[j] == code) return j;
  }
  return -1;
}

// The action is named by its label in the dialog, without the colon.
void ControlsDialog::refuseKey(int holder) {
  const QWidget* edit = dialogItem<QLineEdit>(*this, kEditIds[holder]);
  QString name;
  for (const QLabel* label : findChildren<QLabel*>()) {
    if (label->buddy() == edit) name = label->text();
  }
  while (name.endsWith(' ') || name.endsWith(':')) name.chop(1);
  char message[kKeyMessageBytes];
  std::snprintf(message, sizeof message, kKeyInUseMessage, toCp1252(name).constData());
  warn(message);
}

void ControlsDialog::onOk() {
  for (int i = 0; i < kKeyCount; ++i) *setting(i) = keys_[i];
  for (const PadAction action : kPadActions) {
    std::memcpy(padBinding(game_.settings, action), padBinding(pads_, action), kPadBindingBytes);
  }
  const bool steer = dialogItem<QCheckBox>(*this, kJoystickBox)->isChecked();
  if (steer != (game_.settings.useJoy != 0)) {
    game_.settings.useJoy = steer ? 1 : 0;
    if (steer) {
      joystick_.capture();
    } else {
      joystick_.release();
    }
  }
  accept();
}

}  // namespace pilezo2
