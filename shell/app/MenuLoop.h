#pragma once
// The menu loop: from the moment a menu of the menu bar opens until no menu is open any
// more. Moving from one menu to the next hides the first before it shows the second;
// seen menu by menu that would end the loop and start it again at once, and a solo game
// would run for that instant between two pause screens.
#include <QObject>
#include <functional>

class QMenu;
class QMenuBar;

namespace pilezo2 {

class MenuLoop : public QObject {
 public:
  // `entered` runs when the first menu opens, `left` once the last one has closed.
  MenuLoop(QMenuBar& bar, std::function<void()> entered, std::function<void()> left);
  bool running() const { return running_; }

 private:
  void menuShown();
  void menuHidden();
  bool anyMenuOpen() const;

  QMenuBar& bar_;
  std::function<void()> entered_;
  std::function<void()> left_;
  bool running_ = false;
};

}  // namespace pilezo2
