#pragma once
// Dialog 112, "Préférences": music and effects volumes, soft-drop delay, the left/right
// key repeat, the landing outline and the two row messages.
#include "shell/app/ShellDialog.h"

namespace pilezo2 {

struct Game;

class PreferencesDialog : public ShellDialog {
 public:
  PreferencesDialog(Game& game, QWidget* parent);

 protected:
  void onOk() override;

 private:
  Game& game_;
};

}  // namespace pilezo2
