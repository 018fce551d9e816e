#pragma once
// Channel operations shared by the effects, the volume column and the tick driver.
#include "audio/player/ChannelState.h"
#include "audio/xm/XmModule.h"

namespace pilezo2::audio {

void resetChannel(ChannelState& ch, const XmSample& s);
// FastTracker 2's halves of a note start with an instrument: the sample's volume and
// panning, and the envelopes, fade-out, auto-vibrato and wave positions from their start.
void restoreSampleVolume(ChannelState& ch, const XmSample& s);
void restartEnvelopes(ChannelState& ch);
// Key off: the sustain ends; an instrument without a volume envelope falls silent.
void keyOff(ChannelState& ch, const XmInstrument& ins);
void volumeSlide(ChannelState& ch);
void portaStep(ChannelState& ch);
void vibrato(ChannelState& ch);
void advanceVibrato(ChannelState& ch);
void tremolo(ChannelState& ch);
// The tremolo's offset at its current position, which stays where it is.
void tremoloWithoutAdvancing(ChannelState& ch);
void tremor(ChannelState& ch);
// A volume command sets what is heard again, ending a tremor's silence.
void setVolumeHeard(ChannelState& ch);
void autoVibrato(ChannelState& ch, const XmInstrument& ins);

// Stores a non-zero parameter in the memory and returns the memory.
inline std::uint8_t remember(std::uint8_t& memory, std::uint8_t param) {
  if (param != 0) memory = param;
  return memory;
}

}  // namespace pilezo2::audio
