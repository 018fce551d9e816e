#pragma once
// The fixed output format and ring geometry. The ring holds two seconds, so a change to
// the music is heard about 99 blocks (1.98 s) after the block that carries it is mixed.
#include <cstdint>

namespace pilezo2::audio {

constexpr std::uint32_t kOutputRate = 44100;
constexpr std::uint32_t kOutputChannels = 2;
constexpr std::uint32_t kBytesPerFrame = 4;
constexpr std::uint32_t kBlockFrames = 884;  // about 20 ms
constexpr std::uint32_t kRingBlocks = 100;
constexpr std::uint32_t kRingFrames = kBlockFrames * kRingBlocks;
constexpr std::uint32_t kRampFrames = 128;

}  // namespace pilezo2::audio
