#pragma once
// The instrument set of the shipped modules. Each takes its default volume (0..64, the
// level a note gets when the cell gives none) and its panning (0 left .. 255 right).
#include <cstdint>

#include "tools/xmwrite/XmWriter.h"

namespace pilezo2::compose {

struct Mix {
  std::uint8_t volume = 64;
  std::uint8_t panning = 128;
};

xmwrite::Instrument pulseLead(Mix mix);   // soft 25 % pulse with a delayed vibrato
xmwrite::Instrument fluteLead(Mix mix);   // near-sine voice for the calm module
xmwrite::Instrument roundBass(Mix mix);   // plucked, warm saw with few harmonics
xmwrite::Instrument warmPad(Mix mix);     // chorused saw with a slow swell
xmwrite::Instrument bell(Mix mix);        // mallet that dies away by itself
xmwrite::Instrument kick(Mix mix);
xmwrite::Instrument snare(Mix mix);
xmwrite::Instrument closedHat(Mix mix);
xmwrite::Instrument openHat(Mix mix);

}  // namespace pilezo2::compose
