#pragma once
// Adds n frames of every sounding voice (entries 0..63) into the float mix buffer, with
// linear interpolation, click-free gain ramps, and loop handling at exact boundaries.
#include <cstdint>
#include <span>

#include "audio/player/Voice.h"

namespace pilezo2::audio {

void mixVoices(std::span<Voice> voices, float* buffer, std::uint32_t frames);
void mixVoice(Voice& v, float* buffer, std::uint32_t frames);

}  // namespace pilezo2::audio
