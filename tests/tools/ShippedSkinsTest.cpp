// The pictures we ship: present under their names, of the size the game reads, exactly what
// the generator draws today, and fit for play (dark behind the well, blocks in their colours).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "render/GifDecoder.h"
#include "render/Surface.h"
#include "tools/gif/GifWriter.h"
#include "tools/gif/PngWriter.h"
#include "tools/gif/Quantizer.h"
#include "tools/skins/Backgrounds.h"
#include "tools/skins/Icon.h"
#include "tools/skins/Tiles.h"

namespace pilezo2::skins {
namespace {

// The data root: PILEZO2_DATA when the test runner sets it, else the source tree this test
// was built from.
std::string dataPath(const std::string& relative) {
  const char* root = std::getenv("PILEZO2_DATA");
  return std::string(root && *root ? root : PILEZO2_SOURCE_DIR) + "/" + relative;
}

std::vector<std::uint8_t> readAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct ShippedFile {
  const char* id;    // test name
  const char* path;  // UTF-8, relative to the data root
  int width;
  int height;
  gif::Picture (*draw)();
  double ditherLevels;
};

void PrintTo(const ShippedFile& f, std::ostream* os) { *os << f.path << ' ' << f.width << "x" << f.height; }

const ShippedFile kShipped[] = {
    {"Espace", "images/Espace.gif", 325, 408, drawEspace, 5.0},
    {"Aurore", "images/Aurore.gif", 325, 408, drawAurore, 5.0},
    {"Abysses", "images/Abysses.gif", 325, 408, drawAbysses, 5.0},
    {"Nuit", "images/Nuit.gif", 325, 408, drawNuit, 5.0},
    {"Degrades", "blocs/D\xc3\xa9grad\xc3\xa9s.gif", 20, 160, drawDegrades, 0.0},
    {"Verre", "blocs/Verre.gif", 20, 160, drawVerre, 0.0},
    {"Pixels", "blocs/Pixels.gif", 20, 160, drawPixels, 0.0},
};

class Shipped : public ::testing::TestWithParam<ShippedFile> {};

TEST_P(Shipped, HasTheSizeTheGameReadsAndDecodesFully) {
  const ShippedFile& f = GetParam();
  const std::vector<std::uint8_t> bytes = readAll(dataPath(f.path));
  ASSERT_GT(bytes.size(), 13u) << f.path << " is missing";
  EXPECT_EQ(bytes[6] | (bytes[7] << 8), f.width);
  EXPECT_EQ(bytes[8] | (bytes[9] << 8), f.height);
  Surface surface(static_cast<std::uint16_t>(f.width), static_cast<std::uint16_t>(f.height));
  ASSERT_EQ(loadGif(dataPath(f.path), surface), 1);
  // Generated exactly as the generator does it now: a stale file fails here.
  const gif::IndexedPicture indexed = gif::quantize(f.draw(), {.ditherLevels = f.ditherLevels});
  EXPECT_EQ(gif::encodeGif(indexed), bytes) << f.path << " differs from what the generator draws";
  const gif::Picture expected = gif::expand(indexed);
  for (std::size_t i = 0; i < surface.pixelCount(); ++i) ASSERT_EQ(surface.pixels()[i], expected.pixels[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(Files, Shipped, ::testing::ValuesIn(kShipped),
                         [](const auto& info) { return std::string(info.param.id); });

double luminance(Pixel p) {
  return 0.299 * ((p >> 16) & 0xFF) + 0.587 * ((p >> 8) & 0xFF) + 0.114 * (p & 0xFF);
}

TEST(ShippedBackgrounds, StayDarkBehindTheWellAndThePanels) {
  for (const ShippedFile& f : kShipped) {
    if (f.width != 325) continue;
    Surface surface(325, 408);
    ASSERT_EQ(loadGif(dataPath(f.path), surface), 1);
    double sum = 0;
    int bright = 0;
    for (std::size_t i = 0; i < surface.pixelCount(); ++i) {
      const double l = luminance(surface.pixels()[i]);
      sum += l;
      bright += l > 180;
    }
    const double mean = sum / surface.pixelCount();
    // White text and bright blocks need a dark picture under them; a few stars may shine.
    EXPECT_LT(mean, 50.0) << f.path;
    EXPECT_LT(bright, static_cast<int>(surface.pixelCount() / 100)) << f.path;
  }
}

struct MeanColour {
  double r = 0, g = 0, b = 0;
  double brightness() const { return r + g + b; }
};

// The mean colour of a tile's inside, away from edges and bevels.
MeanColour tileMean(const Surface& sheet, int k) {
  MeanColour m;
  int n = 0;
  for (int y = 3; y < 17; ++y) {
    for (int x = 3; x < 17; ++x) {
      const Pixel p = sheet.at(x, 20 * (k - 1) + y);
      m.r += (p >> 16) & 0xFF;
      m.g += (p >> 8) & 0xFF;
      m.b += p & 0xFF;
      ++n;
    }
  }
  m.r /= n;
  m.g /= n;
  m.b /= n;
  return m;
}

// How far a tile's mean colour is from a face in hue (skins may shade a face darker or
// lighter, or mix white into it): the angle between their hues over pi, or for the grey
// face, how colourful the tile is.
double hueDistance(const MeanColour& m, const Colour& face) {
  constexpr double kPi = 3.14159265358979;
  const auto chroma = [](double r, double g, double b) {
    const double a = r - (g + b) / 2, c = std::sqrt(3.0) / 2 * (g - b);
    const double top = std::max({r, g, b, 1.0});
    return std::pair{std::atan2(c, a), std::hypot(a, c) / top};
  };
  const auto [meanHue, meanSaturation] = chroma(m.r, m.g, m.b);
  const auto [faceHue, faceSaturation] = chroma(face.r, face.g, face.b);
  if (faceSaturation < 0.05) return meanSaturation;
  if (meanSaturation < 0.1) return 1.0;
  double d = std::fabs(meanHue - faceHue);
  if (d > kPi) d = 2 * kPi - d;
  return d / kPi;
}

TEST(ShippedTiles, EachTileKeepsItsPieceColour) {
  for (const ShippedFile& f : kShipped) {
    if (f.width != 20) continue;
    Surface sheet(20, 160);
    ASSERT_EQ(loadGif(dataPath(f.path), sheet), 1);
    for (int k = 1; k <= kTileCount; ++k) {
      const MeanColour m = tileMean(sheet, k);
      const double own = hueDistance(m, kFaceColours[k - 1]);
      for (int j = 1; j <= kTileCount; ++j) {
        EXPECT_LE(own, hueDistance(m, kFaceColours[j - 1]) + 1e-9) << f.path << " tile " << k << " looks like " << j;
      }
    }
    // S (0, 192, 0) and the garbage block (0, 255, 0) share a hue: garbage is the lighter.
    EXPECT_GT(tileMean(sheet, 8).brightness(), tileMean(sheet, 2).brightness() * 1.1) << f.path;
  }
}

TEST(ShippedIcon, IsPresentAtBothSizes) {
  for (const char* name : {"resources/icon/Pilezo2-64.png", "resources/icon/Pilezo2-32.png", "resources/icon/Pilezo2-64.gif"}) {
    EXPECT_GT(readAll(dataPath(name)).size(), 100u) << name;
  }
}

// The desktop's icon theme takes every size from 16 to 256; each one is the generator's
// drawing at that size, byte for byte, never a smaller one scaled up.
class ShippedIconSize : public ::testing::TestWithParam<int> {};

TEST_P(ShippedIconSize, IsTheGeneratorsDrawingAtThatSize) {
  const int size = GetParam();
  const std::string path = "resources/icon/Pilezo2-" + std::to_string(size) + ".png";
  const std::vector<std::uint8_t> bytes = readAll(dataPath(path));
  ASSERT_GT(bytes.size(), 24u) << path << " is missing";
  const auto bigEndian = [&bytes](std::size_t at) {
    return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
  };
  EXPECT_EQ(bigEndian(16), size) << path;  // IHDR width
  EXPECT_EQ(bigEndian(20), size) << path;  // IHDR height
  const Icon icon = drawIcon(size);
  EXPECT_TRUE(bytes == gif::encodePng(icon.picture, icon.alpha)) << path << " differs from the generator's drawing";
}

INSTANTIATE_TEST_SUITE_P(ThemeSizes, ShippedIconSize, ::testing::Values(16, 32, 48, 64, 128, 256),
                         [](const ::testing::TestParamInfo<int>& info) { return "Px" + std::to_string(info.param); });

}  // namespace
}  // namespace pilezo2::skins
