#pragma once
// COLORREF values (0x00BBGGRR) of the texts and log lines the engine writes.
#include "engine/Ports.h"

namespace pilezo2 {

inline constexpr ColorRef kColourGreen = 0x00FF00;   // match events
inline constexpr ColorRef kColourBlue = 0xFF0000;    // rows cleared, win flashes
inline constexpr ColorRef kColourSilver = 0xC0C0C0;  // countdown
inline constexpr ColorRef kColourDarkRed = 0x00007F; // GAME OVER
inline constexpr ColorRef kColourWhite = 0xFFFFFF;   // win flashes

}  // namespace pilezo2
