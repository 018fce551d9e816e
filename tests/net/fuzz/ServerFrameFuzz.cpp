// One client connection of a server, fed arbitrary bytes.
#include <sys/socket.h>
#include <unistd.h>

#include "tests/net/fuzz/FuzzLink.h"

using namespace pilezo2;
using namespace pilezo2::net;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Game* game = [] {
    auto* g = new Game;
    fuzz::quietGame(*g);
    return g;
  }();
  static NetSession* session = new NetSession(*game);
  game->network = session;
  fuzz::resetTable(*game, true);
  // The session serves connections without a listening socket; it is handed one end of a socket
  // pair instead.
  session->serveWithoutListening();
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return 0;
  const int slot = session->adoptConnection(ends[0], "127.0.0.1");
  // Input is fed only when adoptConnection returned a slot above 0, and feeding stops once
  // serveConnection reports the slot Removed.
  if (slot > 0) {
    fuzz::feed(ends[1], data, size, [&] { return session->serveConnection(slot) != PollOutcome::Removed; });
    session->removeSlot(slot);  // closes ends[0] if it is still there
  }
  // ends[1] is the fuzzer's side and is closed here in every case.
  close(ends[1]);
  return 0;
}
