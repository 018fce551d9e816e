// A standard GIF reader (Qt's) must see the same picture as the game's fixed-offset reader:
// our files are ordinary GIFs, not only files our own reader happens to accept.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>

#include "tools/gif/GifWriter.h"

namespace pilezo2::gif {
namespace {

TEST(GifQtCrossCheck, QtReadsTheSamePixels) {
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
      ASSERT_EQ(image.pixel(x, y) & 0xFFFFFFu, packPixel(c)) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace pilezo2::gif
