#pragma once
// The modal box in front of the player: a modal window, else a box laid modally over a
// window as its child (the high-score name and the console line are, so that they stay
// on the picture at every scale and on Wayland).
#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace pilezo2 {

inline QWidget* frontModal() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    for (QDialog* box : top->findChildren<QDialog*>()) {
      if (!box->isWindow() && box->isVisible() && box->isModal()) return box;
    }
  }
  return nullptr;
}

}  // namespace pilezo2
