// Prints what a raw recording of the game's output holds, one character per tenth of a
// second: '#' where a sample reaches kSoundLevel, '.' where everything stays below it.
// The recording is 16-bit little-endian stereo at 44,100 Hz, as SDL's disk driver writes
// it for the game's devices.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
constexpr std::size_t kFramesPerWindow = 4410;
constexpr int kSoundLevel = 64;  // about -54 dBFS: dither and rounding stay below
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s RECORDING.raw\n", argv[0]);
    return 2;
  }
  std::FILE* file = std::fopen(argv[1], "rb");
  if (file == nullptr) {
    std::perror(argv[1]);
    return 2;
  }
  std::vector<std::int16_t> window(kFramesPerWindow * 2);
  std::size_t got = 0;
  while ((got = std::fread(window.data(), sizeof(std::int16_t), window.size(), file)) > 0) {
    bool sound = false;
    for (std::size_t i = 0; i < got && !sound; ++i) sound = std::abs(window[i]) >= kSoundLevel;
    std::putchar(sound ? '#' : '.');
  }
  std::putchar('\n');
  std::fclose(file);
  return 0;
}
