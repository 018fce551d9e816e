#pragma once
// A mock-up of the game's solo window for judging a background and a block skin together:
// the white panel frames, a well with a half-built stack and a falling piece.
#include "tools/gif/Picture.h"

namespace pilezo2::skins {

gif::Picture composeScreen(const gif::Picture& background, const gif::Picture& tiles);

// Nearest-neighbour enlargement, to look at tiles up close.
gif::Picture enlarge(const gif::Picture& picture, int factor);

}  // namespace pilezo2::skins
