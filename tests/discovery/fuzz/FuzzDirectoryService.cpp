// Any sequence of datagrams from a few sources into the directory's table. The input is
// cut into datagrams at each 0xFF byte; the byte after it picks the source and the time.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "directory/DirectoryService.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pilezo2::directory::DirectoryConfig config;
  config.maxGames = 8;
  config.maxGamesPerSource = 3;
  config.rememberedSources = 4;  // small, so forgetting sources is exercised too
  pilezo2::directory::DirectoryState state(config, [](const std::string&) {});
  std::vector<pilezo2::directory::Reply> replies;
  std::int64_t now = 0;
  std::size_t start = 0;
  while (start < size) {
    std::size_t end = start;
    while (end < size && data[end] != 0xFF) ++end;
    const std::uint8_t selector = end + 1 < size ? data[end + 1] : 0;
    now += (selector & 0x0F) * 1000;
    replies.clear();
    pilezo2::directory::handleDirectoryDatagram(state, data + start, end - start,
                                                0x0A000000u | (selector >> 4), 40000, now,
                                                replies);
    if (state.games.size() > config.maxGames) __builtin_trap();
    if (replies.size() > config.maxGames) __builtin_trap();
    start = end + 1;
  }
  return 0;
}
