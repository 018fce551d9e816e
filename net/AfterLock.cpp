/*
 * Formats log lines into fixed buffers to be written after the table lock is released; lines past
 * the eighth are dropped.
 */
#include "net/AfterLock.h"

#include <cstdarg>
#include <cstdio>

namespace pilezo2::net {

void AfterLock::log(ColorRef colour, const char* format, ...) {
  if (lineCount >= kMaxDeferredLines) return;
  Line& line = lines[lineCount++];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line.text, sizeof line.text, format, args);
  va_end(args);
  line.colour = colour;
}

}  // namespace pilezo2::net
