/*
 * Runs the dialog that creates a network game. The constructor fills the fields from the saved
 * settings, the default-port box toggles the port edit, and onOk checks the fields from top to
 * bottom, writing each into the settings as it passes. Once all pass, the local player table is
 * reset for hosting and the game's level and height are set before the dialog is accepted.
 */
#include "shell/app/CreateGameDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <cstring>

#include "engine/TableAccess.h"
#include "resources/templates/DialogTemplates.h"
#include "shell/app/DialogMessages.h"
#include "base/settings/Settings.h"
#include "base/text/QtCp1252.h"

namespace pilezo2 {
namespace {

constexpr std::uint16_t kDefaultPort = 5002;
constexpr int kGameNameChars = 32;
constexpr int kNickChars = 8;

}  // namespace

CreateGameDialog::CreateGameDialog(Game& game, QWidget* parent)
    : ShellDialog(parent), game_(game) {
  buildCreateGameTemplate(*this);
  connectOkCancel();
  const Settings& s = game.settings;
  auto* name = dialogItem<QLineEdit>(*this, 1000);
  name->setMaxLength(kGameNameChars);
  name->setText(fromCp1252(s.netName));
  auto* port = dialogItem<QLineEdit>(*this, 1001);
  port->setText(QString::number(s.port));
  // The port edit is editable only for a non-default port, and the box is checked exactly when the
  // port is 5002.
  port->setEnabled(s.port != kDefaultPort);
  dialogItem<QCheckBox>(*this, 1002)->setChecked(s.port == kDefaultPort);
  dialogItem<QCheckBox>(*this, 1003)->setChecked(s.isPublic != 0);
  auto* players = dialogItem<QComboBox>(*this, 1007);
  fillNumbers(players, kMinPlayers, kMaxPlayers);
  // The index is the value's offset from the list's first number, or -1 for no selection when that
  // offset lies past the end. For example, a height of 5 selects item 5 when the list holds it.
  players->setCurrentIndex(s.players - kMinPlayers < players->count() ? s.players - kMinPlayers : -1);
  auto* level = dialogItem<QComboBox>(*this, 1008);
  fillNumbers(level, 0, kMaxLevel);
  level->setCurrentIndex(s.netLevel < level->count() ? s.netLevel : -1);
  auto* height = dialogItem<QComboBox>(*this, 1010);
  fillNumbers(height, 0, kMaxHeight);
  height->setCurrentIndex(s.netHeight < height->count() ? s.netHeight : -1);
  auto* nick = dialogItem<QLineEdit>(*this, 1006);
  nick->setMaxLength(kNickChars);
  nick->setText(fromCp1252(s.nick));
  connect(dialogItem<QCheckBox>(*this, 1002), &QCheckBox::clicked, this,
          [this] { defaultPortClicked(); });
}

void CreateGameDialog::defaultPortClicked() {
  const bool useDefault = dialogItem<QCheckBox>(*this, 1002)->isChecked();
  auto* port = dialogItem<QLineEdit>(*this, 1001);
  port->setEnabled(!useDefault);
  // Checking the box puts 5002 back in the edit. Unchecking keeps the current text and only
  // enables the edit.
  if (useDefault) port->setText(QString::number(kDefaultPort));
}

// Each value is stored before the next one is checked, so a refused field leaves the
// ones above it changed even if the player then cancels.
void CreateGameDialog::onOk() {
  Settings& s = game_.settings;
  const QString name = dialogItem<QLineEdit>(*this, 1000)->text();
  // Each warn returns before accept, so the dialog stays open on the refused field.
  if (name.isEmpty()) return warn(kGameNameMessage);
  toCp1252(name, s.netName, sizeof s.netName);

  // The whole text must be a port: 70000 would listen on 4464 once cut to 16 bits, and
  // 123456 on 12345 once cut to five digits, neither where the players would look.
  const auto port = portFromText(toCp1252(dialogItem<QLineEdit>(*this, 1001)->text()).toStdString());
  if (!port) return warn(kPortMessage);
  s.port = *port;
  s.isPublic = dialogItem<QCheckBox>(*this, 1003)->isChecked() ? 1 : 0;

  const int players = numberIn(dialogItem<QComboBox>(*this, 1007), kComboDigits);
  if (players < kMinPlayers || players > kMaxPlayers) return warn(kPlayersMessage);
  s.players = static_cast<std::uint8_t>(players);

  const int level = numberIn(dialogItem<QComboBox>(*this, 1008), kComboDigits);
  if (level < 0 || level > kMaxLevel) return warn(kLevelMessage);
  s.netLevel = static_cast<std::uint8_t>(level);

  const int height = numberIn(dialogItem<QComboBox>(*this, 1010), kComboDigits);
  if (height < 0 || height > kMaxHeight) return warn(kHeightMessage);
  s.netHeight = static_cast<std::uint8_t>(height);

  const QString nick = dialogItem<QLineEdit>(*this, 1006)->text();
  if (nick.isEmpty()) return warn(kNicknameMessage);
  toCp1252(nick, s.nick, sizeof s.nick);

  // The local player becomes the only player, with id 0 and not ready, and the table takes the
  // chosen player limit.
  withTable(game_, [&s](PlayerTable& t) {
    std::memcpy(t.local().name, s.nick, sizeof s.nick);
    t.local().ready = 0;
    t.local().id = 0;
    t.maxPlayers = s.players;
    t.playerCount = 1;
  });
  game_.level = s.netLevel;
  game_.height = s.netHeight;
  accept();
}

}  // namespace pilezo2
