// The score table in the well area: the top ten in solo play, the players in a match.
#include <cstdio>
#include <cstring>
#include <mutex>

#include "render/Colour.h"
#include "render/Renderer.h"

namespace pilezo2 {
namespace {

constexpr int kTitleX = 145, kTitleY = 50;
constexpr int kRowX = 135, kRowY = 110;
constexpr int kReadyY = 350, kReadyX = 170, kNotReadyX = 150;
constexpr int kHintX = 129, kHintY = 380;

// A copy of everything the table shows, taken under the locks so that drawing afterwards reads
// nothing shared.
struct ScoreTablePicture {
  ScoreTable scores;
  bool network = false;
  int rows = 0;
  int highlight = kNoWinner;
  bool ready = false;
};

ScoreTablePicture takePicture(Game& game) {
  ScoreTablePicture picture;
  {
    // The players lock is released before the scores lock is taken, so the two are never held at
    // once.
    std::lock_guard<std::mutex> table(game.players.lock);
    // maxPlayers set marks a match: one row per player; solo play shows all kScoreRows rows.
    picture.network = game.players.maxPlayers != 0;
    picture.rows = picture.network ? game.players.playerCount : kScoreRows;
    // The row whose index equals winnerSlot is drawn in the highlight colour.
    picture.highlight = game.players.winnerSlot;
    picture.ready = game.players.local().ready != 0;
  }
  std::lock_guard<std::mutex> scores(game.scoresLock);
  picture.scores = game.scores;
  return picture;
}

}  // namespace

void Renderer::drawScoreTable() {
  Sequence hold(drawingLock());
  const ScoreTablePicture picture = takePicture(game_);
  // The well picture is reset and shown first, so the texts lie on a clean well.
  resetWellSurface();
  presentWell();
  canvas_.drawText(FontId::Title, kTitleX, kTitleY, picture.network ? "SCORES" : "TOP 10", kColourScoreCyan, false);
  // A match has at most nine players; the table holds ten rows.
  const int rows = picture.rows < kScoreRows ? picture.rows : kScoreRows;
  for (int i = 0; i < rows; ++i) {
    const ScoreEntry& entry = picture.scores.rows[i];
    const int nameLength = int(strnlen(entry.name, sizeof entry.name));  // the file may fill all 11 bytes
    char text[64];
    // A match pads the score with spaces, solo play with zeros: 1234 prints as "  1234" or
    // "001234". The name is printed with a precision, so it needs no terminating zero.
    std::snprintf(text, sizeof text, picture.network ? "%6d - %03d - %.*s" : "%06d - %03d - %.*s",
                  static_cast<std::int32_t>(entry.score), int(entry.lines), nameLength, entry.name);
    const ColorRef colour = i == picture.highlight ? kColourScoreHighlight : kColourScoreCyan;
    // Rows step down by kStatRowStep from kRowY.
    canvas_.drawText(FontId::Panel, kRowX, kRowY + kStatRowStep * i, text, colour, false);
  }
  // The ready status and its hint appear only in a match.
  if (picture.network) {
    if (picture.ready) {
      canvas_.drawText(FontId::Panel, kReadyX, kReadyY, "Vous \xeates pr\xeat", kColourReadyYellow, false);
    } else {
      canvas_.drawText(FontId::Panel, kNotReadyX, kReadyY, "Vous n'\xeates pas pr\xeat", kColourReadyYellow, false);
    }
    canvas_.drawText(FontId::Panel, kHintX, kHintY, "ESPACE = changer de statut", kColourReadyYellow, false);
  }
  // One flush after all texts.
  canvas_.flushDrawing();
}

}  // namespace pilezo2
