#pragma once
// Every off-screen picture of one game copy, at its fixed size, for the whole run.
#include <array>

#include "render/Geometry.h"
#include "render/Surface.h"

namespace pilezo2 {

struct RenderSurfaces {
  Surface background{kBaseWidth, kScreenHeight};
  Surface well{kWellWidth, kWellHeight};
  Surface next{kNextWidth, kNextHeight};
  Surface tileSheet{kTileSheetWidth, kTileSheetHeight};
  // Icon k - 1 for piece kind k.
  std::array<Surface, 7> kindIcons{{{kIconWidth, kIconHeight},
                                    {kIconWidth, kIconHeight},
                                    {kIconWidth, kIconHeight},
                                    {kIconWidth, kIconHeight},
                                    {kIconWidth, kIconHeight},
                                    {kIconWidth, kIconHeight},
                                    {kIconWidth, kIconHeight}}};
  // Board s - 1 for player slot s.
  std::array<Surface, kOpponentSurfaces> opponentBoards{{{kBoardWidth, kBoardHeight},
                                                         {kBoardWidth, kBoardHeight},
                                                         {kBoardWidth, kBoardHeight},
                                                         {kBoardWidth, kBoardHeight},
                                                         {kBoardWidth, kBoardHeight},
                                                         {kBoardWidth, kBoardHeight},
                                                         {kBoardWidth, kBoardHeight},
                                                         {kBoardWidth, kBoardHeight}}};
};

}  // namespace pilezo2
