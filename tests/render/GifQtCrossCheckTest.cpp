// Qt's GIF reader, a standard one, must show each layout's image as the game's reader
// does: the same colour at every place of the image that lies on the surface.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>

#include "render/GifDecoder.h"
#include "tests/render/GifScenes.h"

namespace pilezo2 {
namespace {

class GifSceneQtCrossCheck : public ::testing::TestWithParam<testing::GifScene> {};

TEST_P(GifSceneQtCrossCheck, ImagePixelsMatchQt) {
  const testing::GifScene& scene = GetParam();
  QImage image;
  ASSERT_TRUE(image.loadFromData(
      QByteArray(reinterpret_cast<const char*>(scene.bytes.data()), qsizetype(scene.bytes.size())), "GIF"));
  Surface surface(std::uint16_t(scene.surfaceWidth), std::uint16_t(scene.surfaceHeight));
  MemoryGifInput input(scene.bytes.data(), scene.bytes.size());
  decodeGif(input, surface);
  const testing::GifPicture& p = scene.picture;
  int compared = 0;
  for (int y = p.top; y < p.top + p.height && y < scene.surfaceHeight; ++y) {
    for (int x = p.left; x < p.left + p.width && x < scene.surfaceWidth; ++x) {
      const QRgb qt = image.pixel(x, y);
      // Qt makes the transparent index see-through; the game shows its colour (checked
      // by the decoder's own tests).
      if (qAlpha(qt) == 0) continue;
      ASSERT_EQ(surface.at(x, y), qt & 0xFFFFFFu) << x << "," << y;
      ++compared;
    }
  }
  const bool onSurface = p.left < scene.surfaceWidth && p.top < scene.surfaceHeight;
  EXPECT_EQ(compared > 0, onSurface);
}

INSTANTIATE_TEST_SUITE_P(Layouts, GifSceneQtCrossCheck, ::testing::ValuesIn(testing::gifScenes()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace pilezo2
