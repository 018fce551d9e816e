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
  XmSample& sample;  // S: the sample the cell's note resolves to
  // Values at the start of the row, restored by a note delay (EDx).
  std::int32_t savedVolume = 0;
  std::int32_t savedPeriod = 0;
  std::int32_t savedPan = 0;
};

}  // namespace pilezo2::audio
