#include "shell/app/MenuLoop.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace pilezo2 {

MenuLoop::MenuLoop(QMenuBar& bar, std::function<void()> entered, std::function<void()> left)
    : QObject(&bar), bar_(bar), entered_(std::move(entered)), left_(std::move(left)) {
  for (QAction* top : bar.actions()) {
    if (QMenu* popup = top->menu()) {
      connect(popup, &QMenu::aboutToShow, this, [this] { menuShown(); });
      connect(popup, &QMenu::aboutToHide, this, [this] { menuHidden(); });
    }
  }
}

void MenuLoop::menuShown() {
  if (running_) return;
  running_ = true;
  entered_();
}

// The next menu, if the player moved to one, opens within the same event; the loop ends
// only when none is open once that event is done.
void MenuLoop::menuHidden() {
  QTimer::singleShot(0, this, [this] {
    if (!running_ || anyMenuOpen()) return;
    running_ = false;
    left_();
  });
}

bool MenuLoop::anyMenuOpen() const {
  for (const QAction* top : bar_.actions()) {
    if (const QMenu* popup = top->menu(); popup != nullptr && popup->isVisible()) return true;
  }
  return false;
}

}  // namespace pilezo2
