/*
 * Runs the console's one-line box. Its edit takes at most kChatBoxChars characters, and Enter
 * converts the text to Windows-1252 and hands it to the handler before the box closes.
 */
#include "shell/app/ChatBox.h"

#include <QLineEdit>
#include <algorithm>

#include "resources/templates/DialogTemplates.h"
#include "base/text/QtCp1252.h"

namespace pilezo2 {
namespace {
constexpr int kChatEdit = 1015;
constexpr int kMinColumns = 5;
constexpr int kBoardStep = 68;
constexpr int kBoardGap = 3;
}  // namespace

int chatBoxWidth(int maxPlayers) {
  // Player counts below five count as five: 3 gives (5 - 1) * 68 - 3 = 269, and 8 gives 7 * 68 - 3
  // = 473.
  return (std::max(maxPlayers, kMinColumns) - 1) * kBoardStep - kBoardGap;
}

ChatBox::ChatBox(QWidget* owner, LineHandler handler) : QDialog(owner), handler_(std::move(handler)) {
  buildChatBoxTemplate(*this);
  auto* edit = dialogItem<QLineEdit>(*this, kChatEdit);
  edit->setMaxLength(kChatBoxChars);
  connect(edit, &QLineEdit::returnPressed, this, [this] { enter(); });
}

void ChatBox::enter() {
  const QByteArray line = toCp1252(dialogItem<QLineEdit>(*this, kChatEdit)->text());
  if (handler_) handler_(std::string(line.constData(), static_cast<std::size_t>(line.size())));
  accept();
}

}  // namespace pilezo2
