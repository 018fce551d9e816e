#pragma once
// Dialog 104, "Créer une partie en réseau": the game this copy will serve.
#include "shell/app/ShellDialog.h"

namespace pilezo2 {

struct Game;

class CreateGameDialog : public ShellDialog {
 public:
  CreateGameDialog(Game& game, QWidget* parent);

 protected:
  void onOk() override;

 private:
  void defaultPortClicked();
  Game& game_;
};

}  // namespace pilezo2
