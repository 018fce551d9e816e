#pragma once
// What the per-channel operations of one tick work on.
#include "audio/player/ChannelState.h"
#include "audio/player/Sequencer.h"
#include "audio/xm/XmModule.h"

namespace pilezo2::audio {

struct ChannelContext {
  Sequencer& seq;
  XmModule& module;
  ChannelState& ch;
  const PatternCell& cell;
  const XmInstrument& instrument;
  XmSample& sample;  // S: the sample the channel sounds
};

}  // namespace pilezo2::audio
