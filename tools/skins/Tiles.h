#pragma once
// The block skins we ship: 20 x 160, eight 20 x 20 tiles stacked from the top, tile k for
// the cell value k (1 O, 2 S, 3 T, 4 Z, 5 L, 6 J, 7 I, 8 garbage).
#include <array>

#include "tools/gif/Picture.h"
#include "tools/skins/Canvas.h"

namespace pilezo2::skins {

inline constexpr int kTileSize = 20;
inline constexpr int kTileCount = 8;

// The faces of the game's built-in bevelled tiles, so every skin keeps each piece's colour.
inline constexpr std::array<Colour, kTileCount> kFaceColours = {{
    {255, 0, 0}, {0, 192, 0}, {128, 128, 255}, {255, 255, 128},
    {255, 128, 0}, {255, 0, 192}, {192, 192, 192}, {0, 255, 0}}};

gif::Picture drawDegrades();  // diagonal colour gradients inside a dark edge and a soft bevel
gif::Picture drawVerre();     // glass: deep translucent colour, bright rim, specular streak
gif::Picture drawPixels();    // pixel art on a 2 x 2 grid, in the spirit of old consoles

// The gradient block of "Degrades" at any size: a dark edge, a lit and a shaded inner edge,
// and a diagonal gradient with a sheen. Also used for the window icon.
void paintGradientBlock(Canvas& canvas, int left, int top, int size, Colour face);

// Draws one tile into a 20 x 20 canvas region with its top-left at (0, top).
using TilePainter = void (*)(Canvas& canvas, int top, Colour face, int value);
gif::Picture drawTileSheet(TilePainter painter);

}  // namespace pilezo2::skins
