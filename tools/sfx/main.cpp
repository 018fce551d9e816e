// Writes the game's five sound effects into a folder (default "sons").
// Usage: pilezo2_sfx [output-folder]
#include <cstdio>
#include <string>

#include "tools/sfx/Effects.h"
#include "tools/sfx/WavFile.h"

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : "sons";
  int failures = 0;
  for (const auto& effect : pilezo2::sfx::kEffects) {
    const std::string path = folder + "/" + effect.fileName;
    const auto samples = effect.synthesize();
    if (!pilezo2::sfx::writeMonoWav(path, samples)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      ++failures;
      continue;
    }
    std::printf("%s: %zu frames\n", path.c_str(), samples.size());
  }
  return failures == 0 ? 0 : 1;
}
