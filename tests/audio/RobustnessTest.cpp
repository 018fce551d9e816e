// Damaged modules: a fixture full of effects with bytes changed at random must load or be
// refused, and play, without reading or writing outside any table. (The fuzz target does
// the same at scale; this keeps a quick version in every run, sanitizers included.)
#include <gtest/gtest.h>

#include "tests/audio/Fixtures.h"

namespace pilezo2::audio {
namespace {

using namespace testing;

constexpr int kVariants = 150;
constexpr int kBlocks = 12;

xw::Song busySong() {
  xw::Song s = basicSong(4, 32);
  s.orders = {0, 1, 0};
  s.patterns.emplace_back(32, 4);
  xw::Instrument& ins = s.instruments[0];
  ins.volumeEnvelope = {{{0, 64}, {4, 20}, {9, 50}, {20, 0}}, true, true, true, 1, 1, 2};
  ins.panningEnvelope = {{{0, 0}, {6, 64}}, true, false, false, 0, 0, 0};
  ins.vibratoType = 2;
  ins.vibratoDepth = 9;
  ins.vibratoRate = 30;
  ins.fadeout = 700;
  xw::Sample pingPong = flatSample(-12000, 300);
  pingPong.loop = xw::Loop::PingPong;
  pingPong.loopStart = 100;
  pingPong.loopLength = 50;
  pingPong.bits = 8;
  s.instruments.push_back(instrumentWith(pingPong));
  // The loader's packed and skipped paths: an ADPCM sample among 17, a longer pattern header.
  xw::Instrument& many = s.instruments.emplace_back();
  for (int i = 0; i < 17; ++i) many.samples.push_back(flatSample(static_cast<std::int16_t>(300 * i), 20));
  xw::Sample& packed = many.samples[3];
  packed.bits = 8;
  packed.reserved = 0xAD;
  packed.declaredLength = 40;
  packed.rawData = std::vector<std::uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF,
                                            0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x11, 0x22,
                                            0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC};
  many.keyMap.fill(3);
  s.patterns[1].headerLength = 11;
  std::uint32_t r = 7;
  for (xw::Pattern& p : s.patterns) {
    for (xw::Cell& c : p.cells) {
      r = r * 1103515245u + 12345u;
      const std::uint32_t v = r >> 8;
      c = {static_cast<std::uint8_t>(v % 3 == 0 ? 1 + v % 97 : 0), static_cast<std::uint8_t>(v % 4),
           static_cast<std::uint8_t>((v >> 7) % 256), static_cast<std::uint8_t>((v >> 15) % 34),
           static_cast<std::uint8_t>(v >> 21)};
    }
  }
  return s;
}

TEST(Robustness, DamagedModulesLoadOrFailCleanlyAndPlay) {
  const std::vector<std::uint8_t> original = xw::buildXm(busySong());
  std::uint32_t r = 12345;
  auto next = [&r] { return (r = r * 1103515245u + 12345u) >> 8; };
  int played = 0;
  for (int variant = 0; variant < kVariants; ++variant) {
    std::vector<std::uint8_t> bytes = original;
    const int changes = 1 + static_cast<int>(next() % 8);
    for (int i = 0; i < changes; ++i) bytes[17 + next() % (bytes.size() - 17)] = static_cast<std::uint8_t>(next());
    if (next() % 4 == 0) bytes.resize(17 + next() % (bytes.size() - 17));
    std::unique_ptr<XmModule> m = loadModuleFromMemory(bytes);
    if (!m) continue;
    auto state = std::make_unique<PlaybackState>();
    preparePlayback(*state, *m, 64);
    for (int b = 0; b < kBlocks; ++b) mixBlock(*state);
    ++played;
  }
  EXPECT_GT(played, kVariants / 2);
}

}  // namespace
}  // namespace pilezo2::audio
