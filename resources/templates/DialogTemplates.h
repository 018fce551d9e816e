#pragma once
// The dialog templates: controls, texts, order and enabled states. Every control carries
// its id as object name, so the dialog code finds it the way GetDlgItem would.
#include <QDialog>
#include <QString>

namespace pilezo2 {

inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

void buildNewGameTemplate(QDialog& dialog);      // 103
void buildCreateGameTemplate(QDialog& dialog);   // 104
void buildControlsTemplate(QDialog& dialog);     // 108
void buildChatBoxTemplate(QDialog& dialog);      // 109
void buildNameBoxTemplate(QDialog& dialog);      // 111
void buildPreferencesTemplate(QDialog& dialog);  // 112

template <typename T>
T* dialogItem(const QDialog& dialog, int id) {
  return dialog.findChild<T*>(QString::number(id));
}

}  // namespace pilezo2
