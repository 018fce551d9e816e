#pragma once
// Where the shipped data folders are: PILEZO2_DATA when set, else the source tree this
// test was built from.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pilezo2::testing {

inline std::string dataPath(const std::string& relative) {
  const char* root = std::getenv("PILEZO2_DATA");
  const std::string base = root != nullptr && *root != '\0' ? root : PILEZO2_SOURCE_DIR;
  return base + "/" + relative;
}

inline std::vector<std::uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace pilezo2::testing
