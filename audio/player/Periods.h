#pragma once
// Note periods and playback rates for the linear and the Amiga frequency tables.
#include <cstdint>

namespace pilezo2::audio {

// 7680 - 64 x note - finetune / 2.
std::int32_t linearPeriod(std::uint8_t realNote, std::int8_t finetune);
// P(n): 13.375 x 2^((132 - n) / 12), truncated; the Amiga period of note n without finetune.
std::int32_t amigaBasePeriod(int note);
std::int32_t amigaPeriod(std::uint8_t realNote, std::int8_t finetune);
std::int32_t notePeriodOf(bool linear, std::uint8_t realNote, std::int8_t finetune);

// Playback rate in Hz of a period plus its offset for this tick.
std::int32_t linearFrequency(std::int32_t period, std::int32_t periodDelta);
std::int32_t amigaFrequency(std::int32_t period, std::int32_t periodDelta);

}  // namespace pilezo2::audio
