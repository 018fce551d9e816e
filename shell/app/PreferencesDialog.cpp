#include "shell/app/PreferencesDialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSlider>
#include <algorithm>

#include "engine/Game.h"
#include "resources/templates/DialogTemplates.h"

namespace pilezo2 {
namespace {

constexpr int kMaxVolume = 64;
constexpr int kVolumeTicks = 4;
constexpr int kDelayDigits = 3;
constexpr std::uint16_t kMaxDownWait = 200;

}  // namespace

PreferencesDialog::PreferencesDialog(Game& game, QWidget* parent)
    : ShellDialog(parent), game_(game) {
  buildPreferencesTemplate(*this);
  connectOkCancel();
  const Settings& s = game.settings;
  auto* slider = dialogItem<QSlider>(*this, 1020);
  slider->setRange(0, kMaxVolume);
  slider->setTickInterval(kVolumeTicks);
  slider->setValue(s.volume);
  dialogItem<QCheckBox>(*this, 1017)->setChecked(s.msgSelf != 0);
  dialogItem<QCheckBox>(*this, 1018)->setChecked(s.msgOths != 0);
  auto* delay = dialogItem<QLineEdit>(*this, 1019);
  delay->setMaxLength(kDelayDigits);
  // Shown as OK would store it: a longer number from the file would otherwise lose its
  // last digits to the length limit (1000 would read back as 100).
  delay->setText(QString::number(std::min(s.downWait, kMaxDownWait)));
}

void PreferencesDialog::onOk() {
  Settings& s = game_.settings;
  s.volume = static_cast<std::uint16_t>(dialogItem<QSlider>(*this, 1020)->value());
  s.msgSelf = dialogItem<QCheckBox>(*this, 1017)->isChecked() ? 1 : 0;
  s.msgOths = dialogItem<QCheckBox>(*this, 1018)->isChecked() ? 1 : 0;
  // Digits only and three at most; an empty field reads as 0.
  const auto delay = static_cast<std::uint16_t>(dialogItem<QLineEdit>(*this, 1019)->text().toUInt());
  s.downWait = std::min(delay, kMaxDownWait);
  game_.sound->setMusicVolume(s.volume);
  accept();
}

}  // namespace pilezo2
