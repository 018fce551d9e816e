// A client's link to its server, fed arbitrary bytes.
#include <sys/socket.h>
#include <unistd.h>

#include "tests/net/fuzz/FuzzLink.h"

using namespace pilezo2;
using namespace pilezo2::net;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The game and session are built once and kept for every input; only the table is reset for each
  // input.
  static Game* game = [] {
    auto* g = new Game;
    fuzz::quietGame(*g);
    return g;
  }();
  static NetSession* session = new NetSession(*game);
  game->network = session;
  fuzz::resetTable(*game, false);
  int ends[2];
  // ends[0] becomes the client's link to its server, and the fuzzer writes the server's side
  // through ends[1].
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return 0;
  session->adoptServerConnection(ends[0]);
  // Feeding stops when serveServerInput returns false or the session has stopped.
  fuzz::feed(ends[1], data, size, [&] { return session->serveServerInput() && !session->stopped(); });
  session->stopNetwork();
  close(ends[0]);
  close(ends[1]);
  return 0;
}
