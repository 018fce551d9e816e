/*
 * Runs the server browser modally and reports a join only when it closed with kJoinId, copying its
 * target out.
 */
#include "shell/browser/JoinDialog.h"

#include "shell/browser/ServerBrowserDialog.h"

namespace pilezo2::browser {

bool runJoinDialog(QWidget* owner, Game& game, const BrowserOptions& options, JoinTarget& target) {
  ServerBrowserDialog dialog(game, options, owner);
  if (dialog.exec() != kJoinId) return false;
  target = dialog.joinTarget();
  return true;
}

}  // namespace pilezo2::browser
