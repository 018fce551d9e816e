// Our writer's files, read back by the game's own skin reader from a real file on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "render/GifDecoder.h"
#include "render/Surface.h"
#include "tools/gif/GifWriter.h"
#include "tools/gif/Quantizer.h"
#include "tools/skins/Backgrounds.h"

namespace pilezo2::gif {
namespace {

class TempGif : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("pilezo2-gifenc-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string write(const IndexedPicture& picture) {
    const std::string path = (dir_ / "picture.gif").string();
    EXPECT_TRUE(writeBytes(path, encodeGif(picture)));
    return path;
  }
  std::filesystem::path dir_;
};

// A background-sized picture with every difficulty at once: 256 colours, smooth areas that
// grow long strings, noise that fills the table and forces clears.
IndexedPicture demandingBackground() {
  IndexedPicture p = quantize(skins::drawEspace(), {.ditherLevels = 5.0});
  for (int y = 300; y < 340; ++y) {
    for (int x = 0; x < p.width; ++x) {
      p.indices[static_cast<std::size_t>(y) * p.width + x] = static_cast<std::uint8_t>((x * 7919 + y * 104729) % 256 % p.palette.size());
    }
  }
  return p;
}

TEST_F(TempGif, BackgroundDecodesBackExactly) {
  const IndexedPicture p = demandingBackground();
  ASSERT_EQ(p.palette.size(), 256u);
  const std::string path = write(p);
  Surface surface(325, 408);
  ASSERT_EQ(loadGif(path, surface), 1);
  const Picture expected = expand(p);
  for (std::size_t i = 0; i < surface.pixelCount(); ++i) {
    ASSERT_EQ(surface.pixels()[i], expected.pixels[i]) << "pixel " << i;
  }
}

TEST_F(TempGif, SameFileIntoTheTileSheetGivesItsTopLeftCorner) {
  const IndexedPicture p = demandingBackground();
  const std::string path = write(p);
  Surface sheet(20, 160);
  ASSERT_EQ(loadGif(path, sheet), 1);
  // Rows are tracked: the sheet shows the picture's top-left 20 x 160 pixels, cut at its edges.
  const Picture expected = expand(p);
  for (int y = 0; y < sheet.height(); ++y) {
    for (int x = 0; x < sheet.width(); ++x) ASSERT_EQ(sheet.at(x, y), expected.at(x, y)) << x << "," << y;
  }
}

TEST_F(TempGif, SmallPalettesDecodeExactly) {
  // Two and five colours: the smallest code sizes, where widths grow soonest.
  for (int colours : {2, 5}) {
    IndexedPicture p{20, 160, {}, {}};
    for (int i = 0; i < colours; ++i) p.palette.push_back({static_cast<std::uint8_t>(50 * i), 0, 255});
    for (int i = 0; i < 20 * 160; ++i) p.indices.push_back(static_cast<std::uint8_t>((i / 20 + i % 7) % colours));
    Surface sheet(20, 160);
    ASSERT_EQ(loadGif(write(p), sheet), 1);
    const Picture expected = expand(p);
    for (std::size_t i = 0; i < sheet.pixelCount(); ++i) ASSERT_EQ(sheet.pixels()[i], expected.pixels[i]) << colours << " colours, pixel " << i;
  }
}

}  // namespace
}  // namespace pilezo2::gif
