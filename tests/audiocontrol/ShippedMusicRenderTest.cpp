// The shipped modules as the game's own player renders them, with no device: levels that
// never clip, the length before the song loops, and a golden checksum of the default
// module's opening so that any change in what the player hears is noticed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "audio/mixer/OutputFormat.h"
#include "audio/mixer/PlaybackState.h"
#include "audio/xm/ModuleLoader.h"
#include "base/settings/Settings.h"
#include "tests/audiocontrol/DataFiles.h"

namespace pilezo2 {
namespace {

using namespace audio;

struct Render {
  std::vector<std::int16_t> samples;  // stereo, left first
  double loopSeconds = -1.0;          // when play first went back to the restart position
};

std::string modulePathOf(const char* name) { return testing::dataPath(std::string("musiques/") + name + ".xm"); }

Render renderModule(const std::string& path, double seconds, std::int32_t volume) {
  Render r;
  std::unique_ptr<XmModule> module = loadModule(path.c_str());
  if (!module) return r;
  auto state = std::make_unique<PlaybackState>();
  preparePlayback(*state, *module, volume);
  const auto blocks = static_cast<std::uint32_t>(seconds * kOutputRate / kBlockFrames);
  const std::uint32_t lastOrder = module->songLength - 1u;
  bool reachedLast = false;
  for (std::uint32_t b = 0; b < blocks; ++b) {
    const std::uint32_t block = state->fillBlock;
    mixBlock(*state);
    const std::int16_t* mixed = ringBlock(*state, block);
    r.samples.insert(r.samples.end(), mixed, mixed + kBlockFrames * kOutputChannels);
    const std::uint32_t order = module->orderPos;
    if (order == lastOrder) reachedLast = true;
    if (reachedLast && order != lastOrder && r.loopSeconds < 0) {
      r.loopSeconds = static_cast<double>(b) * kBlockFrames / kOutputRate;
      EXPECT_EQ(order, module->restartPosition);
    }
  }
  return r;
}

std::uint64_t fnv1a(const std::vector<std::int16_t>& samples) {
  std::uint64_t hash = 14695981039346656037ull;
  for (std::int16_t s : samples) {
    const auto u = static_cast<std::uint16_t>(s);
    for (std::uint8_t byte : {static_cast<std::uint8_t>(u & 0xFF), static_cast<std::uint8_t>(u >> 8)}) {
      hash ^= byte;
      hash *= 1099511628211ull;
    }
  }
  return hash;
}

double rmsDb(const std::vector<std::int16_t>& samples) {
  double sum = 0.0;
  for (std::int16_t s : samples) sum += static_cast<double>(s) * s;
  return 20.0 * std::log10(std::sqrt(sum / static_cast<double>(samples.size())) / 32768.0);
}

struct Level {
  const char* name;
  double minRmsDb, maxRmsDb;
};

void PrintTo(const Level& l, std::ostream* os) {
  *os << '"' << l.name << "\" RMS " << l.minRmsDb << ".." << l.maxRmsDb << " dB";
}

class ShippedMusicLevel : public ::testing::TestWithParam<Level> {};

// At the loudest volume the dialog allows, the whole song stays clear of the 16-bit
// limits (clamped samples would sit exactly on them) and is neither faint nor loud.
TEST_P(ShippedMusicLevel, WholeSongAtFullVolumeNeverClipsAndLoopsAfterAMinute) {
  constexpr double kPastTheLoop = 90.0;
  const Render r = renderModule(modulePathOf(GetParam().name), kPastTheLoop, 64);
  ASSERT_FALSE(r.samples.empty()) << "the module does not load";
  const auto [low, high] = std::minmax_element(r.samples.begin(), r.samples.end());
  EXPECT_GT(*low, -32768);
  EXPECT_LT(*high, 32767);
  EXPECT_GT(rmsDb(r.samples), GetParam().minRmsDb);
  EXPECT_LT(rmsDb(r.samples), GetParam().maxRmsDb);
  EXPECT_GE(r.loopSeconds, 60.0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedMusicLevel,
                         ::testing::Values(Level{"Pilezo2 - Chute libre", -22.0, -12.0},
                                           Level{"Pilezo2 - Apesanteur", -24.0, -14.0}),
                         [](const auto& info) { return info.index == 0 ? std::string("Default") : std::string("Calm"); });

// Update only for a deliberate change of the player or of the default module, after
// listening to the new output (xm2wav -s 10 -v 32).
constexpr std::uint64_t kDefaultOpeningChecksum = 0xc19d5c7ea5b624f2ull;

TEST(ShippedMusicGolden, DefaultModuleOpeningAtDefaultVolumeIsUnchanged) {
  constexpr double kOpeningSeconds = 10.0;
  constexpr std::int32_t kDefaultVolume = 32;
  const Render r = renderModule(modulePathOf(kDefaultMusic), kOpeningSeconds, kDefaultVolume);
  ASSERT_FALSE(r.samples.empty());
  EXPECT_EQ(fnv1a(r.samples), kDefaultOpeningChecksum) << std::hex << "0x" << fnv1a(r.samples);
}

}  // namespace
}  // namespace pilezo2
