// Loading the chosen background picture and block skin.
#include <cstring>

#include "render/Colour.h"
#include "base/files/FileExtension.h"
#include "base/text/Cp1252.h"
#include "render/GifDecoder.h"
#include "render/Renderer.h"
#include "render/SurfaceOps.h"

namespace pilezo2 {
namespace {

// Faces of the built-in tiles for cell values 1..8.
constexpr Pixel kBuiltInFaces[kTileCount] = {0xFF0000, 0x00C000, 0x8080FF, 0xFFFF80,
                                             0xFF8000, 0xFF00C0, 0xC0C0C0, 0x00FF00};

}  // namespace

// Setting names are Windows-1252; the file names on disk are UTF-8. A name comes from
// the settings file, which anyone may edit: one that would leave the skin folder opens
// nothing (the same as a missing file).
std::string Renderer::skinPath(const char* folder, const char* name) const {
  const std::size_t length = strnlen(name, sizeof game_.settings.image);
  const std::string_view text(name, length);
  if (text.find('/') != std::string_view::npos || text == ".." || text == ".") return {};
  const std::string stem = std::string(folder) + "/" + cp1252ToUtf8(text);
  if (dataFolder_.empty()) return game_.files.findDataFile(stem + ".gif");
  std::string path = dataFolder_;
  if (path.back() != '/') path += '/';
  // Listed whatever the case of its extension, so opened the same way.
  return pathOnDisk(path + stem, ".gif");
}

// Loading a skin writes surfaces the game thread reads: one drawing sequence.
void Renderer::loadBackground() {
  Sequence hold(drawingLock());
  loadGif(skinPath("images", game_.settings.image), surfaces_.background);
}

void Renderer::loadBlockTiles() {
  Sequence hold(drawingLock());
  if (loadGif(skinPath("blocs", game_.settings.blocks), surfaces_.tileSheet) != 0) return;
  for (int k = 1; k <= kTileCount; ++k) {
    drawBevelCell(surfaces_.tileSheet, 0, kCellSize * (k - 1), kCellSize, kBuiltInFaces[k - 1]);
  }
}

}  // namespace pilezo2
