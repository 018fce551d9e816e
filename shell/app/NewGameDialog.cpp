/*
 * Shows the stored level and height of a solo game in two number lists. On OK it checks both
 * values, clears the table's player counts, marks the local player ready, and copies the choices
 * into the settings and the running game.
 */
#include "shell/app/NewGameDialog.h"

#include <QComboBox>

#include "engine/TableAccess.h"
#include "resources/templates/DialogTemplates.h"
#include "shell/app/DialogMessages.h"

namespace pilezo2 {

NewGameDialog::NewGameDialog(Game& game, QWidget* parent) : ShellDialog(parent), game_(game) {
  buildNewGameTemplate(*this);
  connectOkCancel();
  auto* level = dialogItem<QComboBox>(*this, 1008);
  auto* height = dialogItem<QComboBox>(*this, 1010);
  fillNumbers(level, 0, kMaxLevel);
  fillNumbers(height, 0, kMaxHeight);
  // An index beyond the list (a hand-edited file) selects nothing, as CB_SETCURSEL does.
  const int levelIndex = game.settings.gameLevel;
  const int heightIndex = game.settings.gameHeight;
  level->setCurrentIndex(levelIndex < level->count() ? levelIndex : -1);
  height->setCurrentIndex(heightIndex < height->count() ? heightIndex : -1);
}

void NewGameDialog::onOk() {
  const int level = numberIn(dialogItem<QComboBox>(*this, 1008), kComboDigits);
  // Returning through warn skips accept, so the dialog stays open for another try.
  if (level < 0 || level > kMaxLevel) return warn(kLevelMessage);
  game_.settings.gameLevel = static_cast<std::uint8_t>(level);

  const int height = numberIn(dialogItem<QComboBox>(*this, 1010), kComboDigits);
  if (height < 0 || height > kMaxHeight) return warn(kHeightMessage);

  // The table is touched only after both values have passed their checks.
  withTable(game_, [](PlayerTable& t) {
    t.maxPlayers = 0;
    t.playerCount = 0;
    t.local().ready = 1;
  });
  game_.settings.gameHeight = static_cast<std::uint8_t>(height);
  game_.level = game_.settings.gameLevel;
  game_.height = static_cast<std::uint8_t>(height);
  accept();
}

}  // namespace pilezo2
