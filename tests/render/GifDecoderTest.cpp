#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include <unistd.h>

#include "render/GifDecoder.h"
#include "tests/render/GifBytes.h"
#include "tests/render/GifScenes.h"

namespace pilezo2 {
namespace {

using testing::CodeWriter;
using testing::gifFile;
using testing::Rgb;

const std::vector<Rgb> kFourColours = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

void decodeBytes(const std::vector<std::uint8_t>& bytes, Surface& surface) {
  MemoryGifInput input(bytes.data(), bytes.size());
  decodeGif(input, surface);
}

std::vector<std::uint32_t> pixelsOf(const Surface& s) { return {s.pixels(), s.pixels() + s.pixelCount()}; }

void fillWith(Surface& s, Pixel value) { std::fill_n(s.pixels(), s.pixelCount(), value); }

class TempFolder {
 public:
  TempFolder() {
    path_ = std::filesystem::temp_directory_path() / ("pilezo2-gif-" + std::to_string(::getpid()) + "-" +
                                                       std::to_string(counter_++));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::string file = (path_ / name).string();
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    return file;
  }
  std::string path(const std::string& name) const { return (path_ / name).string(); }

 private:
  static inline int counter_ = 0;
  std::filesystem::path path_;
};

TEST(GifDecoder, TwoByTwoImageFillsTheSurfaceInReadingOrder) {
  // Clear, 0, 1, 2 at three bits, then 3 and the end code at four: a standard encoder's
  // output, whose width grows when the decoder's table reaches eight entries.
  CodeWriter codes;
  for (auto [code, width] : {std::pair{4, 3}, {0, 3}, {1, 3}, {2, 3}, {3, 4}, {5, 4}}) codes.put(code, width);
  ASSERT_EQ(codes.bytes(), (std::vector<std::uint8_t>{0x44, 0x34, 0x05}));
  TempFolder folder;
  const std::string path = folder.write("two.gif", gifFile(2, 2, 1, kFourColours, 2, codes.bytes()));
  Surface surface(2, 2);
  fillWith(surface, 0xDEADBEEF);
  EXPECT_EQ(loadGif(path, surface), 1);
  // Red palette entry (255, 0, 0) is the pixel 0x00FF0000; every top byte is 0.
  EXPECT_EQ(pixelsOf(surface), (std::vector<std::uint32_t>{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}));
}

TEST(GifDecoder, MissingFileGivesZeroAndABlackSurface) {
  TempFolder folder;
  Surface surface(20, 160);
  fillWith(surface, 0x123456);
  EXPECT_EQ(loadGif(folder.path("absent.gif"), surface), 0);
  EXPECT_EQ(pixelsOf(surface), std::vector<std::uint32_t>(20 * 160, 0));
}

TEST(GifDecoder, ClearThenEndWritesNothing) {
  CodeWriter codes;
  codes.put(4, 3);
  codes.put(5, 3);
  Surface surface(2, 2);
  fillWith(surface, 0xABCDEF);
  decodeBytes(gifFile(2, 2, 1, kFourColours, 2, codes.bytes()), surface);
  EXPECT_EQ(pixelsOf(surface), std::vector<std::uint32_t>(4, 0));
}

std::vector<Rgb> grey256() {
  std::vector<Rgb> palette;
  for (int i = 0; i < 256; ++i) palette.push_back({std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7)});
  return palette;
}

std::vector<std::uint8_t> noise(std::size_t count, unsigned seed, int colours = 256) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> indices(count);
  for (auto& i : indices) i = std::uint8_t(random() % unsigned(colours));
  return indices;
}

std::vector<std::uint32_t> expectedPixels(const std::vector<std::uint8_t>& indices, const std::vector<Rgb>& palette) {
  std::vector<std::uint32_t> pixels;
  for (auto i : indices) pixels.push_back(testing::pixelOf(palette[i]));
  return pixels;
}

TEST(GifDecoder, FullTableGoesOnWithTwelveBitCodes) {
  // Noise fills the 4096 entries within a few thousand codes; the encoder then sends
  // 12-bit codes without a clear, and the decoder must keep its width and its table.
  const auto palette = grey256();
  const auto indices = noise(128 * 96, 7);
  Surface surface(128, 96);
  decodeBytes(testing::encodeGif(128, 96, palette, indices, /*clearWhenFull=*/false), surface);
  EXPECT_EQ(pixelsOf(surface), expectedPixels(indices, palette));
}

TEST(GifDecoder, RoundTripWithClearsAndLongRuns) {
  // Runs make long strings (deep prefix chains); noise makes clears when the table fills.
  const auto palette = grey256();
  auto indices = noise(325 * 408, 3, 16);
  for (std::size_t i = 0; i < 60000; ++i) indices[i] = std::uint8_t((i / 5000) % 3);
  Surface surface(325, 408);
  decodeBytes(testing::encodeGif(325, 408, palette, indices), surface);
  EXPECT_EQ(pixelsOf(surface), expectedPixels(indices, palette));
}

TEST(GifDecoder, ShorterImageLeavesTheBottomBlackAndLongerIsCut) {
  const std::vector<Rgb> palette = {{0, 0, 0}, {10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
  const std::vector<std::uint8_t> indices = {1, 2, 3, 1, 2, 3};
  Surface big(4, 4);
  decodeBytes(testing::encodeGif(4, 4, palette, indices), big);
  auto expected = expectedPixels(indices, palette);
  expected.resize(16, 0);
  EXPECT_EQ(pixelsOf(big), expected);

  // A 3 x 2 image on a 2 x 2 surface loses its third column, row by row.
  Surface small(2, 2);
  decodeBytes(testing::encodeGif(3, 2, palette, indices), small);
  EXPECT_EQ(pixelsOf(small), (std::vector<std::uint32_t>{expected[0], expected[1], expected[3], expected[4]}));
}

TEST(GifDecoder, TruncatedFileKeepsWhatWasDecoded) {
  const auto palette = grey256();
  const auto indices = noise(64 * 64, 11);
  auto bytes = testing::encodeGif(64, 64, palette, indices);
  bytes.resize(bytes.size() / 2);
  Surface surface(64, 64);
  decodeBytes(bytes, surface);
  const auto expected = expectedPixels(indices, palette);
  const auto got = pixelsOf(surface);
  std::size_t decoded = 0;
  while (decoded < got.size() && got[decoded] == expected[decoded]) ++decoded;
  EXPECT_GT(decoded, 1000u);
  EXPECT_LT(decoded, got.size());
  for (std::size_t i = decoded + 4096; i < got.size(); ++i) ASSERT_EQ(got[i], 0u) << i;
}

// What the decoder makes of streams no encoder writes; the choices are ours, the point
// is that they are defined and stay inside the buffers.
TEST(GifDecoder, CodeAboveNextCodeIsReadAsTheCodeBeingDefined) {
  CodeWriter codes;
  codes.put(4, 3);  // clear
  codes.put(1, 3);
  codes.put(7, 3);  // next free entry is 6: 7 does not exist yet, read as 6 = "1 1"
  codes.put(5, 3);
  Surface surface(4, 1);
  decodeBytes(gifFile(4, 1, 1, kFourColours, 2, codes.bytes()), surface);
  EXPECT_EQ(pixelsOf(surface), (std::vector<std::uint32_t>{0x00FF00, 0x00FF00, 0x00FF00, 0}));
}

TEST(GifDecoder, StreamWithoutClearCodeStartsAsIfCleared) {
  CodeWriter codes;
  codes.put(2, 3);
  codes.put(3, 3);
  codes.put(6, 3);  // entry 6 = "2 3", defined by the step before
  codes.put(5, 4);  // entry 7 made the table reach 8: codes are 4 bits wide now
  Surface surface(4, 1);
  decodeBytes(gifFile(4, 1, 1, kFourColours, 2, codes.bytes()), surface);
  EXPECT_EQ(pixelsOf(surface), (std::vector<std::uint32_t>{0x0000FF, 0xFFFFFF, 0x0000FF, 0xFFFFFF}));
}

TEST(GifDecoder, IndicesPastThePaletteAreBlack) {
  // A two-entry table (N = 0) with 2-bit roots: indices 2 and 3 have no colour.
  CodeWriter codes;
  for (int code : {4, 0, 3, 1}) codes.put(code, 3);
  codes.put(5, 4);
  Surface surface(3, 1);
  fillWith(surface, 0x777777);
  decodeBytes(gifFile(3, 1, 0, kFourColours, 2, codes.bytes()), surface);
  EXPECT_EQ(pixelsOf(surface), (std::vector<std::uint32_t>{0xFF0000, 0, 0x00FF00}));
}

TEST(GifDecoder, OversizedMinimumCodeSizeDecodesNothing) {
  CodeWriter codes;
  for (int i = 0; i < 64; ++i) codes.put(i * 37, 13);
  Surface surface(8, 8);
  decodeBytes(gifFile(8, 8, 1, kFourColours, 12, codes.bytes()), surface);
  EXPECT_EQ(pixelsOf(surface), std::vector<std::uint32_t>(64, 0));
}

TEST(GifDecoder, RunsOfEmptySubBlocksEndWithTheFile) {
  auto bytes = gifFile(2, 2, 1, kFourColours, 2, {});
  bytes.insert(bytes.end() - 2, 100000, 0x00);
  Surface surface(2, 2);
  decodeBytes(bytes, surface);
  EXPECT_EQ(pixelsOf(surface), std::vector<std::uint32_t>(4, 0));
}

TEST(GifDecoder, StaleTablesFromAnEarlierDecodeAreNeverFollowed) {
  // Decode a file that fills the table, then one that names high codes right after a
  // clear: whatever the earlier table held, the result is the same as on a fresh run.
  const auto palette = grey256();
  Surface first(64, 64);
  decodeBytes(testing::encodeGif(64, 64, palette, noise(64 * 64, 5)), first);
  CodeWriter codes;
  codes.put(256, 9);
  codes.put(17, 9);
  for (int code : {300, 290, 511, 280}) codes.put(code, 9);
  codes.put(257, 9);
  const auto bytes = gifFile(16, 1, 7, palette, 8, codes.bytes());
  Surface afterStale(16, 1), fresh(16, 1);
  decodeBytes(bytes, afterStale);
  decodeBytes(bytes, fresh);
  EXPECT_EQ(pixelsOf(afterStale), pixelsOf(fresh));
  EXPECT_EQ(afterStale.at(0, 0), testing::pixelOf(palette[17]));
}

TEST(GifDecoder, SameFileIntoTileSheetGivesItsTopLeftCorner) {
  const auto palette = grey256();
  const auto indices = noise(325 * 408, 13, 200);
  Surface sheet(20, 160);
  decodeBytes(testing::encodeGif(325, 408, palette, indices), sheet);
  const auto expected = expectedPixels(indices, palette);
  for (int y = 0; y < 160; ++y) {
    for (int x = 0; x < 20; ++x) ASSERT_EQ(sheet.at(x, y), expected[std::size_t(y) * 325 + x]) << x << "," << y;
  }
}

// Files as other GIF writers lay them out: what shows on the surface is what a viewer
// shows of the first image, placed, cut and surrounded by black.
class GifScenes : public ::testing::TestWithParam<testing::GifScene> {
 protected:
  std::vector<std::uint32_t> decoded(std::size_t length) const {
    const testing::GifScene& scene = GetParam();
    Surface surface(std::uint16_t(scene.surfaceWidth), std::uint16_t(scene.surfaceHeight));
    fillWith(surface, 0xDEADBEEF);
    MemoryGifInput input(scene.bytes.data(), length);
    decodeGif(input, surface);
    return pixelsOf(surface);
  }
  std::vector<std::uint32_t> shown() const {
    const testing::GifScene& scene = GetParam();
    return testing::shownPixels(scene.picture, scene.surfaceWidth, scene.surfaceHeight);
  }
};

TEST_P(GifScenes, ShowsWhatAViewerShows) { EXPECT_EQ(decoded(GetParam().bytes.size()), shown()); }

// A file cut anywhere shows part of its picture and black elsewhere, and a longer part of
// the file never shows less. The palettes hold no black, so every decoded pixel counts.
TEST_P(GifScenes, EveryCutShowsPartOfThePicture) {
  const auto whole = shown();
  std::size_t previous = 0;
  for (std::size_t length = 0; length < GetParam().bytes.size(); ++length) {
    const auto got = decoded(length);
    std::size_t count = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
      if (got[i] == 0) continue;
      ASSERT_EQ(got[i], whole[i]) << "cut at " << length << ", pixel " << i;
      ++count;
    }
    ASSERT_GE(count, previous) << "cut at " << length;
    previous = count;
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, GifScenes, ::testing::ValuesIn(testing::gifScenes()),
                         [](const auto& info) { return info.param.name; });

TEST(GifDecoder, InterlacedRowsLandWhereThePlainOnesDo) {
  // Heights around the pass lengths: passes that hold no row at all must be skipped.
  for (int height = 1; height <= 18; ++height) {
    const testing::GifPicture p = testing::gifPicture(0, 0, 5, height, 16, height);
    testing::GifBuilder plain = testing::screenFor(p, 5, height);
    testing::GifBuilder interlaced = testing::screenFor(p, 5, height);
    Surface fromPlain(5, std::uint16_t(height)), fromInterlaced(5, std::uint16_t(height));
    decodeBytes(testing::putImage(plain, p).trailer(), fromPlain);
    decodeBytes(testing::putImage(interlaced, p, true).trailer(), fromInterlaced);
    EXPECT_EQ(pixelsOf(fromPlain), testing::shownPixels(p, 5, height)) << height << " rows";
    EXPECT_EQ(pixelsOf(fromInterlaced), pixelsOf(fromPlain)) << height << " rows";
  }
}

TEST(GifDecoder, DataEndsAtItsTerminator) {
  // Four pixels and no end code, then a second frame: its blocks are not image data.
  CodeWriter codes;
  for (int code : {4, 0, 1, 2, 3}) codes.put(code, 3);
  const testing::GifPicture second = testing::gifPicture(0, 0, 4, 2, 4, 1);
  testing::GifBuilder gif(4, 2, 1, kFourColours);
  gif.imageDescriptor(0, 0, 4, 2).imageData(2, codes.bytes()).graphicControl();
  const auto bytes = testing::putImage(gif, second, false, true).trailer();
  Surface surface(4, 2);
  decodeBytes(bytes, surface);
  EXPECT_EQ(pixelsOf(surface), (std::vector<std::uint32_t>{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0, 0, 0, 0}));
}

TEST(GifDecoder, AnyNumberOfExtensionsMayComeFirst) {
  const testing::GifPicture p = testing::gifPicture(0, 0, 6, 4, 4, 2);
  testing::GifBuilder gif = testing::screenFor(p, 6, 4);
  for (int i = 0; i < 20000; ++i) gif.comment("");
  Surface surface(6, 4);
  decodeBytes(testing::putImage(gif, p).trailer(), surface);
  EXPECT_EQ(pixelsOf(surface), testing::shownPixels(p, 6, 4));
}

struct BrokenFile {
  const char* name;
  std::vector<std::uint8_t> bytes;
};

void PrintTo(const BrokenFile& file, std::ostream* out) { *out << file.name; }

// Before the image's data the block structure is all there is to go by: when it breaks,
// no pixel can be placed, and the surface stays black.
class BrokenStructure : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenStructure, ShowsNothing) {
  Surface surface(12, 7);
  fillWith(surface, 0x123456);
  decodeBytes(GetParam().bytes, surface);
  EXPECT_EQ(pixelsOf(surface), std::vector<std::uint32_t>(12 * 7, 0));
}

std::vector<BrokenFile> brokenFiles() {
  const testing::GifPicture p = testing::gifPicture(0, 0, 12, 7, 16, 1);
  auto screen = [&p] { return testing::screenFor(p, 12, 7); };
  auto withImage = [&p](testing::GifBuilder gif) { return testing::putImage(gif, p).trailer(); };
  std::vector<BrokenFile> files;
  files.push_back({"UnknownBlockBeforeTheImage", withImage(screen().raw({0x99}))});
  files.push_back({"TrailerBeforeTheImage", withImage(screen().raw({0x3B}))});
  // A comment whose sub-block claims more bytes than the file has left.
  files.push_back({"ExtensionRunsPastTheEnd", screen().raw({0x21, 0xFE, 200, 'a', 'b'}).trailer()});
  files.push_back({"ExtensionWithoutItsTerminator", screen().raw({0x21, 0xFE, 2, 'a', 'b'}).bytes()});
  auto descriptor = screen().imageDescriptor(0, 0, 12, 7).trailer();
  descriptor.resize(descriptor.size() - 4);
  files.push_back({"DescriptorCutShort", descriptor});
  auto local = screen().imageDescriptor(0, 0, 12, 7, false, 3, p.palette).trailer();
  local.resize(local.size() - 10);
  files.push_back({"LocalTableCutShort", local});
  files.push_back({"MinimumCodeSizeMissing", screen().imageDescriptor(0, 0, 12, 7).bytes()});
  // Without any colour table every index has no colour; the image decodes to black.
  testing::GifBuilder bare(12, 7);
  files.push_back({"NoColourTableAtAll", testing::putImage(bare, p).trailer()});
  return files;
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenStructure, ::testing::ValuesIn(brokenFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pilezo2
