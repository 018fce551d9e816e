#pragma once
// The modules shipped in musiques/.
#include "tools/xmwrite/XmWriter.h"

namespace pilezo2::compose {

// The default music: A minor, 132 beats a minute, driving but light.
inline constexpr const char* kChuteLibreFile = "Pilezo2 - Chute libre.xm";
xmwrite::Song composeChuteLibre();

// The calm choice: F major, 96 beats a minute, flute, bells and a soft beat.
inline constexpr const char* kApesanteurFile = "Pilezo2 - Apesanteur.xm";
xmwrite::Song composeApesanteur();

}  // namespace pilezo2::compose
