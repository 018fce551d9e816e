// Any bytes as a directory answer on the browser's directory socket.
#include <cstddef>
#include <cstdint>

#include "net/discovery/Datagrams.h"
#include "net/discovery/ServerBrowser.h"

namespace {

// Any row appended from a directory answer whose name is longer than kGameNameChars stops the
// fuzzer; other calls are ignored.
struct Discard : pilezo2::BrowserRowSink {
  void appendRow(int, const pilezo2::ServerRow& row) override {
    if (row.name.size() > pilezo2::kGameNameChars) __builtin_trap();
  }
  void refreshRows(const pilezo2::RefreshReply&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pilezo2::DirectoryEntry entry;
  // A read entry must rebuild into no more bytes than the input held; only the length is compared,
  // not the bytes.
  if (pilezo2::readDirectoryEntry(data, size, entry)) {
    std::uint8_t again[pilezo2::kMaxDirectoryEntryBytes];
    const std::size_t length = pilezo2::buildDirectoryEntry(entry, again);
    if (length > size) __builtin_trap();
  }
  Discard sink;
  pilezo2::handleBrowserDatagram(pilezo2::DirectorySocket, data, size, 0x0100007F, sink);
  return 0;
}
