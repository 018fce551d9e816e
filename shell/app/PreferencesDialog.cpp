#include "shell/app/PreferencesDialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSlider>
#include <algorithm>
#include <atomic>
#include <utility>

#include "engine/Game.h"
#include "resources/templates/DialogTemplates.h"

namespace pilezo2 {
namespace {

constexpr int kMaxVolume = 64;
constexpr int kVolumeTicks = 4;
constexpr int kDelayDigits = 3;
constexpr std::uint16_t kMaxDownWait = 200;
constexpr int kRepeatDigits = 4;
// A second between two moves is already no repeat to speak of; longer values are cut.
constexpr std::uint16_t kMaxRepeatMs = 1000;
constexpr int kEffectsVolumeSlider = 1024;
constexpr int kRepeatDelayEdit = 1021;
constexpr int kRepeatRateEdit = 1022;
constexpr int kGhostBox = 1023;

std::uint16_t repeatMs(const QLineEdit* edit) {
  return static_cast<std::uint16_t>(std::min<unsigned>(edit->text().toUInt(), kMaxRepeatMs));
}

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
  auto* effects = dialogItem<QSlider>(*this, kEffectsVolumeSlider);
  effects->setRange(0, kMaxVolume);
  effects->setTickInterval(kVolumeTicks);
  effects->setValue(s.sfxVolume);
  for (const auto& [id, value] : {std::pair{kRepeatDelayEdit, s.repeatDelay}, std::pair{kRepeatRateEdit, s.repeatRate}}) {
    auto* edit = dialogItem<QLineEdit>(*this, id);
    edit->setMaxLength(kRepeatDigits);
    // Capped as OK caps it, for the same reason as the drop delay.
    edit->setText(QString::number(std::min(value, kMaxRepeatMs)));
  }
  dialogItem<QCheckBox>(*this, kGhostBox)->setChecked(s.ghost != 0);
}

void PreferencesDialog::onOk() {
  Settings& s = game_.settings;
  s.volume = static_cast<std::uint16_t>(dialogItem<QSlider>(*this, 1020)->value());
  s.msgSelf = dialogItem<QCheckBox>(*this, 1017)->isChecked() ? 1 : 0;
  s.msgOths = dialogItem<QCheckBox>(*this, 1018)->isChecked() ? 1 : 0;
  // Digits only and three at most; an empty field reads as 0.
  const auto delay = static_cast<std::uint16_t>(dialogItem<QLineEdit>(*this, 1019)->text().toUInt());
  s.downWait = std::min(delay, kMaxDownWait);
  // The game thread reads these two while it runs; an empty repeat field reads as 0.
  std::atomic_ref<std::uint16_t>(s.sfxVolume).store(
      static_cast<std::uint16_t>(dialogItem<QSlider>(*this, kEffectsVolumeSlider)->value()));
  std::atomic_ref<std::uint8_t>(s.ghost).store(dialogItem<QCheckBox>(*this, kGhostBox)->isChecked() ? 1 : 0);
  s.repeatDelay = repeatMs(dialogItem<QLineEdit>(*this, kRepeatDelayEdit));
  s.repeatRate = repeatMs(dialogItem<QLineEdit>(*this, kRepeatRateEdit));
  game_.sound->setMusicVolume(s.volume);
  accept();
}

}  // namespace pilezo2
