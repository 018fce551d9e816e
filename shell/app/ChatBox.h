#pragma once
// Dialog 109: the one-line console laid over the bottom of the message log in a network
// game. Enter hands the line on and closes; Escape closes without it.
#include <QDialog>
#include <QRect>
#include <functional>
#include <string>

namespace pilezo2 {

inline constexpr int kChatBoxX = 322;   // from the game view's left edge
inline constexpr int kChatBoxY = 384;   // from its top
inline constexpr int kChatBoxHeight = 18;
inline constexpr int kChatBoxChars = 128;

// W = (m - 1) * 68 - 3 with m = maxPlayers, at least 5.
int chatBoxWidth(int maxPlayers);

class ChatBox : public QDialog {
 public:
  using LineHandler = std::function<void(const std::string& line)>;  // Windows-1252
  ChatBox(QWidget* owner, QRect area, LineHandler handler);

 private:
  void enter();
  LineHandler handler_;
};

}  // namespace pilezo2
