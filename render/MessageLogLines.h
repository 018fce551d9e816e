#pragma once
// The message log's lines and its wrapping rule, without any drawing.
#include <array>
#include <cstdint>

#include "engine/Ports.h"

namespace pilezo2 {

inline constexpr int kLogLines = 21;
inline constexpr int kLogLineBytes = 132;
inline constexpr int kMaxMessageChars = 255;  // longer texts are cut here
inline constexpr int kMaxWrappedLines = 8;     // further lines of one message are dropped
inline constexpr int kWrapLineBytes = 129;

struct LogLine {
  char text[kLogLineBytes] = {};
  ColorRef colour = 0;
};

// Line 0 is the oldest, at the top; line 20 the newest.
using MessageLogLines = std::array<LogLine, kLogLines>;

struct WrappedMessage {
  int count = 0;
  char lines[kMaxWrappedLines][kWrapLineBytes] = {};
};

// Characters a log line may hold for the window width of this many players.
int logLineWidth(int maxPlayers);
// Greedy word wrap at `width` columns; see the log's rules on spaces and long words.
WrappedMessage wrapMessage(const char* text, int width);
// Wraps, scrolls the oldest lines out and stores the new ones in `colour`.
void appendMessage(MessageLogLines& log, const char* text, ColorRef colour, int width);
void clearMessageLines(MessageLogLines& log);

}  // namespace pilezo2
