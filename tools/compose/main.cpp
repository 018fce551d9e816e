// Writes the modules the game ships into a folder (default "musiques").
// Usage: pilezo2_compose [output-folder]
#include <cstdio>
#include <exception>
#include <string>

#include "tools/compose/Pieces.h"

namespace {

// Joins folder and file with '/'. On success it prints the order and pattern counts; if
// writeXmFile fails it reports the path and returns false.
bool writePiece(const std::string& folder, const char* file, const pilezo2::xmwrite::Song& song) {
  const std::string path = folder + "/" + file;
  if (!pilezo2::xmwrite::writeXmFile(song, path)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%s: %zu positions, %zu patterns\n", path.c_str(), song.orders.size(), song.patterns.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : "musiques";
  try {
    bool ok = writePiece(folder, pilezo2::compose::kChuteLibreFile, pilezo2::compose::composeChuteLibre());
    // writePiece runs before "&& ok", so the second module is written even if the first failed.
    // Exit codes: 0 all written, 1 a write failed, 2 composition threw.
    ok = writePiece(folder, pilezo2::compose::kApesanteurFile, pilezo2::compose::composeApesanteur()) && ok;
    return ok ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "composition error: %s\n", e.what());
    return 2;
  }
}
