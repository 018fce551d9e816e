/*
 * Splits a console line into a command word, an argument and the rest, and reads a leading signed
 * number without overflow.
 */
#include "net/CommandLine.h"

namespace pilezo2::net {

namespace {
std::string_view skipSpaces(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view{} : text.substr(start);
}

// Splits off the text before the first space.
std::string_view takeWord(std::string_view& text) {
  const std::size_t space = text.find(' ');
  const std::string_view word = text.substr(0, space);
  // The space is kept in the remainder, and skipSpaces drops it.
  text = space == std::string_view::npos ? std::string_view{} : text.substr(space);
  return word;
}
}  // namespace

// "/kick Bob  go away" gives "/kick", "Bob" and "go away". A line that starts with a space gives
// an empty command.
CommandParts splitCommand(std::string_view line) {
  CommandParts parts;
  parts.command = takeWord(line);
  line = skipSpaces(line);
  parts.argument = takeWord(line);
  parts.rest = skipSpaces(line);
  return parts;
}

int leadingNumber(std::string_view text) {
  bool negative = false;
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // The value is capped at 2147483647, so "-99999999999" gives -2147483647.
    if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;  // a long run of digits stays in range
  }
  return static_cast<int>(negative ? -value : value);
}

}  // namespace pilezo2::net
