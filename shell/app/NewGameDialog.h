#pragma once
// Dialog 103, "Nouvelle partie": the level and height of a solo game.
#include "shell/app/ShellDialog.h"

namespace pilezo2 {

struct Game;

class NewGameDialog : public ShellDialog {
 public:
  NewGameDialog(Game& game, QWidget* parent);

 protected:
  void onOk() override;

 private:
  Game& game_;
};

}  // namespace pilezo2
