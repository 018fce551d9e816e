#pragma once
// A console line cut into a command word, one argument and the rest.
#include <string>
#include <string_view>

namespace pilezo2::net {

struct CommandParts {
  std::string command;   // up to the first space
  std::string argument;  // the next run of non-spaces
  std::string rest;      // everything after it, inner spaces kept
};

CommandParts splitCommand(std::string_view line);
// Leading decimal digits of a text, with an optional minus sign; 0 when there are none.
int leadingNumber(std::string_view text);

}  // namespace pilezo2::net
