// Writes a starting corpus for fuzz_load_gif into the folder named on the command line:
// every layout of the decoder's tests and a file of the shipped skins' layout, so the
// fuzzer begins inside extensions, colour tables, interlacing and placement.
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/render/GifScenes.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s corpus-folder\n", argv[0]);
    return 2;
  }
  using namespace pilezo2::testing;
  auto write = [folder = std::string(argv[1])](const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(folder + "/" + name + ".gif", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  };
  for (const GifScene& scene : gifScenes()) write(scene.name, scene.bytes);
  const GifPicture skin = gifPicture(0, 0, 20, 16, 256, 1);
  write("SkinLayout", encodeGif(skin.width, skin.height, skin.palette, skin.indices));
  return 0;
}
