// Any file content loads, and what is written from it loads again to the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/settings/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pilezo2;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const WindowMetrics metrics;
  Settings first;
  loadSettingsText(first, "fuzz host", metrics, text);
  const std::string written = settingsText(first, text);
  Settings second;
  loadSettingsText(second, "fuzz host", metrics, written);
  // Master and HostIP are not written, so they come back only from the kept lines.
  if (first.moveLeft != second.moveLeft || first.players != second.players || first.xpos != second.xpos ||
      std::strcmp(first.music, second.music) != 0) {
    std::abort();
  }
  return 0;
}
