// A standard GIF reader (Qt's) must see the same picture as the game's fixed-offset reader:
// our files are ordinary GIFs, not only files our own reader happens to accept.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/tools/ReferenceGifReader.h"
#include "tools/gif/GifWriter.h"

namespace pilezo2::gif {
namespace {

TEST(GifQtCrossCheck, QtReadsTheSamePixels) {
  // A 256-colour palette at background size, so the table fills and clears many times.
  IndexedPicture p{325, 408, {}, {}};
  for (int i = 0; i < 256; ++i) {
    p.palette.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 3), static_cast<std::uint8_t>(255 - i)});
  }
  std::uint32_t seed = 7;
  for (int i = 0; i < p.width * p.height; ++i) {
    seed = seed * 1103515245u + 12345u;
    // Runs of a few pixels mixed with noise: long strings and frequent table resets.
    p.indices.push_back(static_cast<std::uint8_t>((seed >> 16) % 3 == 0 ? (seed >> 20) & 0xFF : i / 7 % 256));
  }
  const std::vector<std::uint8_t> bytes = encodeGif(p);
  QImage image;
  ASSERT_TRUE(image.loadFromData(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                            static_cast<qsizetype>(bytes.size())), "GIF"));
  ASSERT_EQ(image.width(), 325);
  ASSERT_EQ(image.height(), 408);
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const Rgb c = p.palette[p.indices[static_cast<std::size_t>(y) * p.width + x]];
      // QImage::pixel returns ARGB, so the mask drops alpha before comparing with packPixel's
      // value.
      ASSERT_EQ(image.pixel(x, y) & 0xFFFFFFu, packPixel(c)) << x << "," << y;
    }
  }
}

TEST(GifQtCrossCheck, QtSeesTheShippedFilesAsTheGameDoes) {
  const char* root = std::getenv("PILEZO2_DATA");
  // A non-empty PILEZO2_DATA wins; otherwise the source directory given at build time is used.
  const std::string base = root && *root ? root : PILEZO2_SOURCE_DIR;
  // The tile-sheet name is spelled as UTF-8 bytes so that it opens on any platform.
  for (const char* name : {"images/Espace.gif", "images/Aurore.gif", "images/Abysses.gif", "images/Nuit.gif",
                           "blocs/D\xc3\xa9grad\xc3\xa9s.gif", "blocs/Verre.gif", "blocs/Pixels.gif"}) {
    std::ifstream file(base + "/" + name, std::ios::binary);
    // A missing file gives an empty vector, and then loadFromData fails and the assert names the
    // file.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    QImage image;
    ASSERT_TRUE(image.loadFromData(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<qsizetype>(bytes.size())), "GIF")) << name;
    // Qt's dimensions set the pixel count, so the reference reader stops after exactly as many
    // pixels as Qt decoded.
    const std::size_t count = static_cast<std::size_t>(image.width()) * image.height();
    const testing::DecodedGif game = testing::readGifLikeTheGame(bytes, count);
    ASSERT_EQ(game.pixels.size(), count) << name;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        ASSERT_EQ(image.pixel(x, y) & 0xFFFFFFu, game.pixels[static_cast<std::size_t>(y) * image.width() + x])
            << name << " " << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace pilezo2::gif
