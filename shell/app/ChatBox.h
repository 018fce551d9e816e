#pragma once
// Dialog 109: the one-line console laid over the bottom of the message log in a network
// game. Enter hands the line on and closes; Escape closes without it. The window that
// opens it places it over the picture.
#include <QDialog>
#include <functional>
#include <string>

namespace pilezo2 {

inline constexpr int kChatBoxX = 322;   // in the picture's pixels
inline constexpr int kChatBoxY = 384;
inline constexpr int kChatBoxHeight = 18;
inline constexpr int kChatBoxChars = 128;

// W = (m - 1) * 68 - 3 with m = maxPlayers, at least 5.
int chatBoxWidth(int maxPlayers);

class ChatBox : public QDialog {
 public:
  using LineHandler = std::function<void(const std::string& line)>;  // Windows-1252
  ChatBox(QWidget* owner, LineHandler handler);

 private:
  void enter();
  LineHandler handler_;
};

}  // namespace pilezo2
