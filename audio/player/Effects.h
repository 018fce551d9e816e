#pragma once
// The effect column and the volume column, in their tick-0 and later-tick forms.
#include "audio/player/ChannelContext.h"

namespace pilezo2::audio {

void applyEffectRowStart(ChannelContext& c);
void applyEffectLaterTick(ChannelContext& c);
void applyExtendedRowStart(ChannelContext& c);
void applyExtendedLaterTick(ChannelContext& c);
void applyVolumeColumnRowStart(ChannelContext& c, std::uint8_t volumeByte);
void applyVolumeColumnLaterTick(ChannelContext& c);

}  // namespace pilezo2::audio
