// The five shipped effects: the format the effect player expects, short, audible without
// clipping, free of clicks at both ends, and exactly what the generator makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

#include "tests/audiocontrol/DataFiles.h"
#include "tools/sfx/Effects.h"
#include "tools/sfx/WavFile.h"

namespace pilezo2 {
namespace sfx {
// Found by argument lookup, so the test list shows the file instead of the record's bytes.
void PrintTo(const EffectRecipe& e, std::ostream* os) { *os << e.fileName; }
}  // namespace sfx

namespace {

using testing::dataPath;
using testing::readBytes;

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
bool tagAt(const std::vector<std::uint8_t>& b, std::size_t at, const char* tag) {
  return b.size() >= at + 4 && std::memcmp(b.data() + at, tag, 4) == 0;
}

struct Pcm {
  std::uint16_t format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0;
  std::vector<std::int16_t> samples;
};

// Walks the chunks instead of assuming the canonical 44-byte layout.
Pcm parseWav(const std::vector<std::uint8_t>& b) {
  Pcm pcm;
  if (!tagAt(b, 0, "RIFF") || !tagAt(b, 8, "WAVE")) return pcm;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::uint32_t size = le32(b, at + 4);
    if (at + 8 + size > b.size()) break;
    if (tagAt(b, at, "fmt ") && size >= 16) {
      pcm.format = le16(b, at + 8);
      pcm.channels = le16(b, at + 10);
      pcm.rate = le32(b, at + 12);
      pcm.bits = le16(b, at + 22);
    } else if (tagAt(b, at, "data")) {
      for (std::size_t i = 0; i + 1 < size; i += 2)
        pcm.samples.push_back(static_cast<std::int16_t>(le16(b, at + 8 + i)));
    }
    at += 8 + size + (size & 1);
  }
  return pcm;
}

class EffectFile : public ::testing::TestWithParam<sfx::EffectRecipe> {
 protected:
  std::vector<std::uint8_t> bytes() const { return readBytes(dataPath(std::string("sons/") + GetParam().fileName)); }
};

TEST_P(EffectFile, IsShortMono16BitPcmAt44100) {
  const Pcm pcm = parseWav(bytes());
  EXPECT_EQ(pcm.format, 1);
  EXPECT_EQ(pcm.channels, 1);
  EXPECT_EQ(pcm.bits, 16);
  EXPECT_EQ(pcm.rate, 44100u);
  const double seconds = static_cast<double>(pcm.samples.size()) / 44100.0;
  EXPECT_GT(seconds, 0.05);
  EXPECT_LT(seconds, 2.0);  // one effect cuts the next: they must stay short
}

TEST_P(EffectFile, IsAudibleWithoutClippingOrEdgeClicks) {
  const Pcm pcm = parseWav(bytes());
  ASSERT_FALSE(pcm.samples.empty());
  int peak = 0;
  for (std::int16_t s : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_GT(peak, 8000);
  EXPECT_LT(peak, 26000);  // room left for the music underneath
  EXPECT_LT(std::abs(static_cast<int>(pcm.samples.front())), 2000);
  EXPECT_EQ(pcm.samples.back(), 0);
}

TEST_P(EffectFile, MatchesTheGenerator) {
  EXPECT_EQ(bytes(), sfx::encodeMonoWav(GetParam().synthesize()))
      << "regenerate with pilezo2_sfx sons";
}

INSTANTIATE_TEST_SUITE_P(Shipped, EffectFile, ::testing::ValuesIn(sfx::kEffects),
                         [](const auto& info) {
                           std::string name = info.param.fileName;
                           return name.substr(0, name.find('.'));
                         });

TEST(EffectFiles, AreAllDifferent) {
  std::set<std::vector<std::uint8_t>> seen;
  for (const auto& effect : sfx::kEffects)
    EXPECT_TRUE(seen.insert(readBytes(dataPath(std::string("sons/") + effect.fileName))).second)
        << effect.fileName;
}

}  // namespace
}  // namespace pilezo2
