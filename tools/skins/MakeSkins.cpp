// pilezo2-make-skins: draws the backgrounds and block skins we ship and writes them as GIF
// files in the layout the game reads. Every picture comes from fixed seeds, so running it
// again rewrites the same bytes.
//
//   pilezo2-make-skins [--root DIR] [--preview DIR]
//
// --root: the folder holding images/, blocs/ and resources/icon/ (default: the current folder).
// --preview: also write PNG previews there: each file as it will look after palette
// reduction, and a mock-up of the game window for each background and block skin.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tools/gif/GifWriter.h"
#include "tools/gif/PngWriter.h"
#include "tools/gif/Quantizer.h"
#include "tools/skins/Backgrounds.h"
#include "tools/skins/Icon.h"
#include "tools/skins/Preview.h"
#include "tools/skins/Tiles.h"

namespace {

using pilezo2::gif::Picture;

struct Skin {
  const char* folder;
  const char* name;  // UTF-8, as the file is named on disk
  Picture (*draw)();
  double ditherLevels;
};

// Smooth skies need a touch of dither to hide the palette's steps; tiles stay crisp.
constexpr double kSkyDither = 5.0;
constexpr double kTileDither = 0.0;
constexpr int kTileZoom = 4;
constexpr int kIconSizes[] = {256, 128, 64, 48, 32, 16};
constexpr int kGifIconSize = 64;

const Skin kSkins[] = {
    {"images", "Espace", pilezo2::skins::drawEspace, kSkyDither},
    {"images", "Aurore", pilezo2::skins::drawAurore, kSkyDither},
    {"images", "Abysses", pilezo2::skins::drawAbysses, kSkyDither},
    {"images", "Nuit", pilezo2::skins::drawNuit, kSkyDither},
    {"blocs", "D\xc3\xa9grad\xc3\xa9s", pilezo2::skins::drawDegrades, kTileDither},
    {"blocs", "Verre", pilezo2::skins::drawVerre, kTileDither},
    {"blocs", "Pixels", pilezo2::skins::drawPixels, kTileDither},
};

bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  if (!pilezo2::gif::writeBytes(path.string(), bytes)) {
    std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
    return false;
  }
  return true;
}

// The window icon at the sizes of the desktop icon theme, as PNG with soft corners, and the
// 64-pixel one also as a GIF of our usual layout. Each size is drawn at its own scale.
bool writeIcons(const std::filesystem::path& root) {
  const std::filesystem::path folder = root / "resources" / "icon";
  std::filesystem::create_directories(folder);
  bool ok = true;
  for (int size : kIconSizes) {
    const pilezo2::skins::Icon icon = pilezo2::skins::drawIcon(size);
    const std::string stem = "Pilezo2-" + std::to_string(size);
    ok = writeFile(folder / (stem + ".png"), pilezo2::gif::encodePng(icon.picture, icon.alpha)) && ok;
    if (size == kGifIconSize) {
      ok = writeFile(folder / (stem + ".gif"), pilezo2::gif::encodeGif(pilezo2::gif::quantize(icon.picture))) && ok;
    }
    std::printf("resources/icon/%s    %3d x %3d\n", stem.c_str(), size, size);
  }
  return ok;
}

// Mean difference per channel between the drawing and what the GIF shows, in 0..255 levels.
double meanError(const Picture& drawn, const Picture& shown) {
  double sum = 0;
  for (std::size_t i = 0; i < drawn.pixels.size(); ++i) {
    for (int shift : {0, 8, 16}) {
      sum += std::abs(static_cast<int>((drawn.pixels[i] >> shift) & 0xFF) - static_cast<int>((shown.pixels[i] >> shift) & 0xFF));
    }
  }
  return sum / (3.0 * drawn.pixels.size());
}

std::size_t distinctColours(const Picture& p) {
  return std::set<std::uint32_t>(p.pixels.begin(), p.pixels.end()).size();
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path root = ".";
  std::filesystem::path preview;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--root") == 0 && i + 1 < argc) {
      root = argv[++i];
    } else if (std::strcmp(argv[i], "--preview") == 0 && i + 1 < argc) {
      preview = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--root DIR] [--preview DIR]\n", argv[0]);
      return 2;
    }
  }
  if (!preview.empty()) std::filesystem::create_directories(preview);

  std::vector<std::pair<std::string, Picture>> backgrounds, tileSheets;
  bool ok = true;
  for (const Skin& skin : kSkins) {
    const Picture drawn = skin.draw();
    const pilezo2::gif::IndexedPicture indexed = pilezo2::gif::quantize(drawn, {.ditherLevels = skin.ditherLevels});
    const std::vector<std::uint8_t> bytes = pilezo2::gif::encodeGif(indexed);
    std::filesystem::create_directories(root / skin.folder);
    const std::filesystem::path out = root / skin.folder / (std::string(skin.name) + ".gif");
    ok = writeFile(out, bytes) && ok;
    const Picture shown = pilezo2::gif::expand(indexed);
    std::printf("%-22s %3d x %3d  %6zu colours drawn, %3zu kept, mean error %.2f  %7zu bytes\n",
                (std::string(skin.folder) + "/" + skin.name).c_str(), drawn.width, drawn.height,
                distinctColours(drawn), indexed.palette.size(), meanError(drawn, shown), bytes.size());
    (std::strcmp(skin.folder, "images") == 0 ? backgrounds : tileSheets).emplace_back(skin.name, shown);
    if (!preview.empty()) {
      const Picture look = std::strcmp(skin.folder, "blocs") == 0 ? pilezo2::skins::enlarge(shown, kTileZoom) : shown;
      ok = writeFile(preview / (std::string(skin.name) + ".png"), pilezo2::gif::encodePng(look)) && ok;
    }
  }
  ok = writeIcons(root) && ok;
  if (!preview.empty()) {
    const pilezo2::skins::Icon icon = pilezo2::skins::drawIcon(kGifIconSize);
    ok = writeFile(preview / "icone.png", pilezo2::gif::encodePng(pilezo2::skins::enlarge(icon.picture, kTileZoom))) && ok;
    for (const auto& [bgName, bg] : backgrounds) {
      for (const auto& [tileName, tiles] : tileSheets) {
        const Picture screen = pilezo2::skins::composeScreen(bg, tiles);
        ok = writeFile(preview / ("ecran-" + bgName + "-" + tileName + ".png"), pilezo2::gif::encodePng(screen)) && ok;
      }
    }
  }
  return ok ? 0 : 1;
}
