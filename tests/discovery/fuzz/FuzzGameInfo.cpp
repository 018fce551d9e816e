// Any bytes as a LAN answer, on the LAN and refresh sockets of the browser.
#include <cstddef>
#include <cstdint>

#include "net/discovery/Datagrams.h"
#include "net/discovery/ServerBrowser.h"

namespace {

struct Discard : pilezo2::BrowserRowSink {
  void appendRow(int, const pilezo2::ServerRow&) override {}
  void refreshRows(const pilezo2::RefreshReply&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pilezo2::GameSummary game;
  if (pilezo2::readGameInfo(data, size, game)) {
    // What was read must build back into the very bytes it came from.
    std::uint8_t again[pilezo2::kMaxGameInfoBytes];
    const std::size_t length = pilezo2::buildGameInfo(game, again);
    if (length > size) __builtin_trap();
    for (std::size_t i = 0; i < length; ++i) {
      if (again[i] != data[i]) __builtin_trap();
    }
  }
  Discard sink;
  pilezo2::handleBrowserDatagram(pilezo2::LanSocket, data, size, 0x0100007F, sink);
  pilezo2::handleBrowserDatagram(pilezo2::RefreshSocket, data, size, 0x0100007F, sink);
  return 0;
}
