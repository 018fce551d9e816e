#include <cstdarg>
#include <cstdio>

#include "engine/Ports.h"

namespace pilezo2 {

namespace {
// Longer than any log line the game formats; a longer result is cut, never overrun.
constexpr int kFormattedBytes = 256;
}  // namespace

void MessageLog::addMessageF(ColorRef colour, const char* format, ...) {
  char text[kFormattedBytes];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  addMessage(text, colour);
}

}  // namespace pilezo2
