#pragma once
// GIF files in the layouts other writers produce, each with what a viewer shows of it on
// a surface of a given size: the first image at its position, cut at the surface's
// edges, black elsewhere. Shared by the decoder's tests, the cross-check with Qt's reader
// and the fuzzer's seeds.
#include <ostream>
#include <string>
#include <vector>

#include "tests/render/GifBytes.h"

namespace pilezo2::testing {

struct GifPicture {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<Rgb> palette;
  std::vector<std::uint8_t> indices;  // row after row, top row first
};

struct GifScene {
  std::string name;
  int surfaceWidth = 0;
  int surfaceHeight = 0;
  GifPicture picture;  // the first image, as a viewer shows it
  std::vector<std::uint8_t> bytes;
  bool transparent = false;  // a graphic control extension names a transparent index
};

// Test names show the scene's name, not its bytes.
inline void PrintTo(const GifScene& scene, std::ostream* out) { *out << scene.name; }

// Colours without black, so a pixel left black is told apart from a decoded one.
inline std::vector<Rgb> vividPalette(int count, int salt) {
  std::vector<Rgb> palette;
  for (int i = 0; i < count; ++i) {
    palette.push_back({std::uint8_t(40 + (i * 53 + salt) % 200), std::uint8_t(40 + (i * 97 + 3 * salt) % 200),
                       std::uint8_t(40 + (i * 31 + 7 * salt) % 200)});
  }
  return palette;
}

// Runs and changes in both directions, so a row out of place or shifted shows.
inline GifPicture gifPicture(int left, int top, int width, int height, int colours, int salt) {
  GifPicture p{left, top, width, height, vividPalette(colours, salt), {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) p.indices.push_back(std::uint8_t((x / 3 + y * 5 + (x * y + salt) % 7) % colours));
  }
  return p;
}

// N of a colour table of 2^(N+1) entries that holds the picture's palette.
inline int tableBits(const GifPicture& p) {
  int n = 0;
  while ((2 << n) < int(p.palette.size())) ++n;
  return n;
}

inline int minimumCodeSize(const GifPicture& p) { return std::max(2, tableBits(p) + 1); }

// The image's descriptor (with its own table when `local`) and data.
inline GifBuilder& putImage(GifBuilder& gif, const GifPicture& p, bool interlaced = false, bool local = false) {
  gif.imageDescriptor(p.left, p.top, p.width, p.height, interlaced, local ? tableBits(p) : GifBuilder::kNoTable,
                      p.palette);
  const auto stored = interlaced ? interlacedRows(p.indices, p.width, p.height) : p.indices;
  return gif.imageData(minimumCodeSize(p), lzwEncode(stored, minimumCodeSize(p)));
}

// A logical screen that holds both the surface and the image, as writers make it.
inline GifBuilder screenFor(const GifPicture& p, int surfaceWidth, int surfaceHeight, bool globalTable = true,
                            const std::vector<Rgb>* otherGlobal = nullptr) {
  const int width = std::max(surfaceWidth, p.left + p.width);
  const int height = std::max(surfaceHeight, p.top + p.height);
  if (!globalTable) return GifBuilder(width, height);
  return GifBuilder(width, height, tableBits(p), otherGlobal ? *otherGlobal : p.palette);
}

// The surface a viewer shows.
inline std::vector<std::uint32_t> shownPixels(const GifPicture& p, int surfaceWidth, int surfaceHeight) {
  std::vector<std::uint32_t> pixels(std::size_t(surfaceWidth) * std::size_t(surfaceHeight), 0);
  for (int y = 0; y < p.height && p.top + y < surfaceHeight; ++y) {
    for (int x = 0; x < p.width && p.left + x < surfaceWidth; ++x) {
      pixels[std::size_t(p.top + y) * std::size_t(surfaceWidth) + std::size_t(p.left + x)] =
          pixelOf(p.palette[p.indices[std::size_t(y) * std::size_t(p.width) + std::size_t(x)]]);
    }
  }
  return pixels;
}

inline std::vector<GifScene> gifScenes() {
  std::vector<GifScene> scenes;
  auto add = [&scenes](std::string name, int sw, int sh, const GifPicture& p, std::vector<std::uint8_t> bytes,
                       bool transparent = false) {
    scenes.push_back({std::move(name), sw, sh, p, std::move(bytes), transparent});
  };
  const GifPicture plain = gifPicture(0, 0, 12, 7, 16, 1);
  {
    GifBuilder gif = screenFor(plain, 12, 7);
    gif.comment("Drawn by hand").loopForever().graphicControl();
    add("CommentAndApplicationFirst", 12, 7, plain, putImage(gif, plain).trailer());
  }
  {
    GifBuilder gif = screenFor(plain, 12, 7);
    add("NoGraphicControl", 12, 7, plain, putImage(gif, plain).trailer());
  }
  {
    GifBuilder gif = screenFor(plain, 12, 7);
    gif.graphicControl().comment(std::string(600, 'x')).plainText("Pilezo").loopForever().comment("");
    add("ManyExtensionsAfterGraphicControl", 12, 7, plain, putImage(gif, plain).trailer());
  }
  {
    const GifPicture p = gifPicture(0, 0, 12, 7, 16, 2);
    const std::vector<Rgb> other = vividPalette(16, 9);
    GifBuilder gif = screenFor(p, 12, 7, true, &other);
    gif.graphicControl();
    add("LocalColourTable", 12, 7, p, putImage(gif, p, false, true).trailer());
  }
  {
    const GifPicture p = gifPicture(0, 0, 12, 7, 5, 3);
    GifBuilder gif = screenFor(p, 12, 7, false);
    add("LocalTableWithoutGlobal", 12, 7, p, putImage(gif, p, false, true).trailer());
  }
  {
    const GifPicture p = gifPicture(0, 0, 9, 13, 16, 4);
    GifBuilder gif = screenFor(p, 9, 13);
    add("Interlaced", 9, 13, p, putImage(gif, p, true).trailer());
  }
  {
    const GifPicture p = gifPicture(3, 4, 7, 5, 4, 5);
    GifBuilder gif = screenFor(p, 20, 16);
    add("SmallerAtAnOffset", 20, 16, p, putImage(gif, p).trailer());
  }
  {
    const GifPicture p = gifPicture(0, 0, 30, 25, 16, 6);
    GifBuilder gif = screenFor(p, 20, 16);
    add("LargerThanTheSurface", 20, 16, p, putImage(gif, p).trailer());
  }
  {
    const GifPicture p = gifPicture(15, 12, 10, 10, 16, 7);
    GifBuilder gif = screenFor(p, 20, 16);
    add("PastTheRightAndBottomEdges", 20, 16, p, putImage(gif, p).trailer());
  }
  {
    // Early passes reach rows below the surface; later passes still fill the rows above.
    const GifPicture p = gifPicture(2, 3, 12, 30, 16, 8);
    GifBuilder gif = screenFor(p, 10, 16);
    gif.comment("interlaced");
    add("InterlacedAndCut", 10, 16, p, putImage(gif, p, true, true).trailer());
  }
  {
    GifBuilder gif = screenFor(plain, 12, 7);
    gif.graphicControl(2);
    add("TransparentIndexShowsItsColour", 12, 7, plain, putImage(gif, plain).trailer(), true);
  }
  {
    GifPicture p = gifPicture(40, 3, 5, 5, 4, 9);
    GifBuilder gif = screenFor(p, 20, 16);
    add("OutsideTheSurface", 20, 16, p, putImage(gif, p).trailer());
  }
  {
    // An animation: the second frame's data must not run on into the first's.
    const GifPicture second = gifPicture(0, 0, 12, 7, 16, 10);
    GifBuilder gif = screenFor(plain, 12, 7);
    gif.loopForever().graphicControl();
    putImage(gif, plain).graphicControl();
    add("OnlyTheFirstFrame", 12, 7, plain, putImage(gif, second, false, true).trailer());
  }
  return scenes;
}

}  // namespace pilezo2::testing
