#pragma once
// Turns a channel's musical state into its voice's sample, position, rate and gains.
#include "audio/player/ChannelState.h"
#include "audio/player/Sequencer.h"

namespace pilezo2::audio {

void updateVoice(Sequencer& seq, ChannelState& ch, const XmSample& s);

}  // namespace pilezo2::audio
