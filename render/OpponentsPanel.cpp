// The opponents' miniature wells above the message log.
#include <algorithm>
#include <mutex>

#include "render/Colour.h"
#include "render/Renderer.h"
#include "render/SurfaceOps.h"

namespace pilezo2 {
namespace {

constexpr int kPanelLeft = 325, kPanelTop = 2, kPanelRight = 798, kPanelBottom = 143;
constexpr int kFrameWidth = 65, kFrameBottom = 142;
constexpr int kNameDx = 5, kNameY = 3;
constexpr int kBoardDx = 3, kBoardY = 20;
// At most seven opponent frames are drawn, whatever the player count.
constexpr int kMaxPositions = 7;
constexpr Pixel kBoardFace = pixelFromRgb(128, 128, 128);

// The table fields the drawing needs, copied so the panel can be drawn without holding the table
// lock.
struct OpponentsPicture {
  std::array<PlayerEntry, kPlayerSlots> slots;
  int playerCount = 0;
  int nextTarget = 0;
  bool isServer = false;
  bool localPlaying = false;
};

// Holds the table lock only for the copy; drawOpponents calls it already inside the drawing lock,
// the order the renderer keeps.
OpponentsPicture takePicture(PlayerTable& table) {
  std::lock_guard<std::mutex> hold(table.lock);
  OpponentsPicture picture;
  picture.slots = table.slots;
  picture.playerCount = table.playerCount;
  picture.nextTarget = table.nextTarget;
  picture.isServer = table.isServer;
  picture.localPlaying = table.local().playing != 0;
  return picture;
}

}  // namespace

// Slots 1 to kOpponentSurfaces map to surface slot - 1; other slots are ignored. The board is
// copied under the table lock and drawn after it is released.
void Renderer::rebuildOpponentBoard(int slot) {
  if (slot < 1 || slot > kOpponentSurfaces) return;
  Sequence hold(drawingLock());
  std::uint8_t board[kBoardBytes];
  {
    std::lock_guard<std::mutex> table(game_.players.lock);
    std::copy_n(game_.players.slots[slot].board, kBoardBytes, board);
  }
  Surface& surface = surfaces_.opponentBoards[slot - 1];
  clearSurface(surface);
  for (int k = 0; k < kVisibleRows * kVisibleColumns; ++k) {
    // Cell k is bit k % 8 of byte k / 8, laid out row by row; with 10 columns, k = 12 is bit 4 of
    // byte 1, drawn at column 2, row 1.
    if ((board[k / 8] >> (k % 8)) & 1) {
      drawBevelCell(surface, kBoardCell * (k % kVisibleColumns), kBoardCell * (k / kVisibleColumns), kBoardCell,
                    kBoardFace);
    }
  }
}

void Renderer::drawOpponents() {
  Sequence hold(drawingLock());
  const OpponentsPicture picture = takePicture(game_.players);
  canvas_.selectPenBrush(kColourBlack, kColourBlack);
  canvas_.fillRect(kPanelLeft, kPanelTop, kPanelRight, kPanelBottom);
  canvas_.releasePenBrush();
  // Slot 0 is the local player, so playerCount 1 or less gives no positions and only the black
  // fill remains.
  const int positions = std::min(picture.playerCount - 1, kMaxPositions);
  for (int p = 0; p < positions; ++p) {
    const int slot = p + 1;
    const PlayerEntry& player = picture.slots[slot];
    // A connection that has not said Hello yet keeps its place but shows nothing.
    if (picture.isServer && player.id == 0) continue;
    const int x0 = kPanelLeft + kOpponentStep * p;
    // The target frame colour shows only while the local player is playing and aims at this slot.
    const ColorRef frameColour =
        picture.localPlaying && picture.nextTarget == slot ? kColourTargetFrame : kColourWhite;
    canvas_.selectPenBrush(kColourWhite, frameColour);
    const Point frame[5] = {{x0, kPanelTop}, {x0 + kFrameWidth, kPanelTop}, {x0 + kFrameWidth, kFrameBottom},
                            {x0, kFrameBottom}, {x0, kPanelTop}};
    canvas_.drawOutline(frame);
    canvas_.releasePenBrush();
    char name[kNameBytes + 1] = {};
    std::copy_n(player.name, kNameBytes, name);  // the last byte stays 0 whatever came in
    canvas_.drawText(FontId::Panel, x0 + kNameDx, kNameY, name, player.ready ? kColourNameReady : kColourNameWaiting,
                     true);
    // Position p shows slot p + 1, whose board rebuildOpponentBoard keeps in surface p.
    canvas_.blit(surfaces_.opponentBoards[p], 0, 0, kBoardWidth, kBoardHeight, x0 + kBoardDx, kBoardY);
    // A lost player gets a cross over the board area, corner to corner.
    if (player.lost) {
      canvas_.selectPenBrush(kColourWhite, kColourWhite);
      canvas_.drawLine(x0, kBoardY, x0 + kFrameWidth, kFrameBottom);
      canvas_.drawLine(x0 + kFrameWidth, kBoardY, x0, kFrameBottom);
      canvas_.releasePenBrush();
    }
  }
  canvas_.flushDrawing();
}

}  // namespace pilezo2
