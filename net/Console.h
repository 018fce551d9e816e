#pragma once
// The chat console: what happens to a line the player typed in the entry box.
#include "net/NetSession.h"

namespace pilezo2::net {

inline constexpr int kConsoleChars = 128;  // what the entry box takes

// A chat line goes to every player; a line starting with "/" is a command. Answers go
// to the message log.
void runConsoleLine(NetSession& session, const char* line);

}  // namespace pilezo2::net
