#pragma once
// Volume and panning envelopes: a line through up to 12 points, advanced one tick at a
// time, with an optional sustain point and loop.
#include <cstdint>

#include "audio/player/ChannelState.h"
#include "audio/xm/XmModule.h"

namespace pilezo2::audio {

struct EnvelopeShape {
  const EnvelopePoint* points;
  int count;
  int sustain;
  int loopStart;
  int loopEnd;
  std::uint8_t type;  // EnvelopeBits
};

EnvelopeShape volumeShape(const XmInstrument& ins);
EnvelopeShape panningShape(const XmInstrument& ins);

void envelopeStep(EnvelopeState& env, const EnvelopeShape& shape, bool keyReleased);
// Effect 21: jumps the envelope to tick p.
void setEnvelopePosition(EnvelopeState& env, const EnvelopeShape& shape, std::uint32_t p);

}  // namespace pilezo2::audio
