#pragma once
// The background pictures we ship, each 325 x 408: the window's basic client area.
#include "tools/gif/Picture.h"

namespace pilezo2::skins {

inline constexpr int kBackgroundWidth = 325;
inline constexpr int kBackgroundHeight = 408;

gif::Picture drawEspace();   // deep space: stars, a nebula, a gas giant rising at the bottom
gif::Picture drawAurore();   // northern lights over snowy mountains and a still lake
gif::Picture drawAbysses();  // the deep sea: light shafts, drifting specks, glowing jellyfish
gif::Picture drawNuit();     // a city skyline under a moonlit evening sky

}  // namespace pilezo2::skins
