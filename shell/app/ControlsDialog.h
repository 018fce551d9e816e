#pragma once
// Dialog 108, "Configuration contrôles": binds the seven game keys by pressing them in
// their edits, and switches joystick steering. Works on a private copy until OK.
#include <array>
#include <cstdint>

#include "shell/app/KeyCodes.h"
#include "shell/app/ShellDialog.h"

namespace pilezo2 {

struct Game;
class JoystickControl;

class ControlsDialog : public ShellDialog {
 public:
  ControlsDialog(Game& game, JoystickControl& joystick, QWidget* parent);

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

  Game& game_;
  JoystickControl& joystick_;
  std::array<KeyCode, kKeyCount> keys_{};
};

}  // namespace pilezo2
