#include "shell/app/ControlsDialog.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <cstdio>

#include "engine/Game.h"
#include "resources/templates/DialogTemplates.h"
#include "shell/app/DialogMessages.h"
#include "shell/app/JoystickControl.h"
#include "base/text/QtCp1252.h"

namespace pilezo2 {
namespace {

// The edits in the order of the keys they bind.
constexpr std::array<int, 7> kEditIds = {1009, 1011, 1012, 1013, 1014, 1017, 1015};
constexpr int kJoystickBox = 1016;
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
