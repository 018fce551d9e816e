#include "render/MessageLogLines.h"

#include <cstring>

namespace pilezo2 {
namespace {

constexpr int kNarrowLineWidth = 37;  // up to five players
constexpr int kWideLineWidths[] = {47, 57, 66};  // six, seven and eight players

// The scratch lines being filled, with the column where the next character goes.
class Wrapper {
 public:
  explicit Wrapper(int width) : width_(width) {}
  bool full() const { return line_ >= kMaxWrappedLines; }
  void putSpace() {
    if (column_ > width_) newLine();
    if (full()) return;
    result_.lines[line_][column_] = ' ';
    ++column_;
  }
  void putWord(const char* word, int length) {
    // A word that does not fit starts a new line, even from an empty one.
    if (column_ + length > width_) newLine();
    if (full()) return;
    for (int i = 0; i < length && column_ + i < width_; ++i) result_.lines[line_][column_ + i] = word[i];
    column_ += length;  // past the width when the word was cut: the next space breaks
  }
  WrappedMessage finish() {
    result_.count = full() ? kMaxWrappedLines : line_ + 1;
    return result_;
  }

 private:
  void newLine() {
    ++line_;
    column_ = 0;
  }
  int width_;
  int line_ = 0;
  int column_ = 0;
  WrappedMessage result_;
};

}  // namespace

int logLineWidth(int maxPlayers) {
  return maxPlayers >= 6 && maxPlayers <= 8 ? kWideLineWidths[maxPlayers - 6] : kNarrowLineWidth;
}

WrappedMessage wrapMessage(const char* text, int width) {
  const int length = int(strnlen(text, kMaxMessageChars));
  Wrapper wrapper(width);
  int p = 0;
  while (p < length && !wrapper.full()) {
    if (text[p] == ' ') {
      wrapper.putSpace();
      ++p;
      continue;
    }
    int n = 0;
    while (p + n < length && text[p + n] != ' ') ++n;
    wrapper.putWord(text + p, n);
    p += n;
  }
  return wrapper.finish();
}

void appendMessage(MessageLogLines& log, const char* text, ColorRef colour, int width) {
  const WrappedMessage wrapped = wrapMessage(text, width);
  const int n = wrapped.count;
  for (int i = 0; i + n < kLogLines; ++i) log[i] = log[i + n];
  for (int j = 0; j < n; ++j) {
    LogLine& line = log[kLogLines - n + j];
    std::memcpy(line.text, wrapped.lines[j], kWrapLineBytes);
    std::memset(line.text + kWrapLineBytes, 0, kLogLineBytes - kWrapLineBytes);
    line.colour = colour;
  }
}

void clearMessageLines(MessageLogLines& log) {
  for (LogLine& line : log) line.text[0] = '\0';
}

}  // namespace pilezo2
