#pragma once
// Dialog 108, "Configuration contrôles": binds the seven game keys by pressing them in
// their edits, and a pad button to each action by pressing it while the action's row has
// the focus; shows the pad in use and switches joystick steering. Works on a private
// copy until OK.
#include <array>
#include <cstdint>

#include "base/settings/Settings.h"
#include "shell/app/KeyCodes.h"
#include "shell/app/ShellDialog.h"

namespace pilezo2 {

struct Game;
class JoystickControl;

class ControlsDialog : public ShellDialog {
 public:
  ControlsDialog(Game& game, JoystickControl& joystick, QWidget* parent);
  ~ControlsDialog() override;

 protected:
  void onOk() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static constexpr int kKeyCount = 7;
  void showKey(int index);
  // The other action bound to `code`, or -1.
  int actionUsing(KeyCode code, int except) const;
  void refuseKey(int holder);
  std::uint16_t* setting(int index);
  void showPadButtons();
  void showPadName();
  void padPressed(int button);
  int focusedRow() const;

  Game& game_;
  JoystickControl& joystick_;
  std::array<KeyCode, kKeyCount> keys_{};
  Settings pads_;  // the private copy of the pad bindings (only those fields are used)
};

}  // namespace pilezo2
