// What the score-table area shows: the top ten in solo play, the players in a match.
#include <cstring>

#include "engine/Engine.h"
#include "engine/TableAccess.h"

namespace pilezo2 {

namespace {
constexpr int kNameChars = kNameBytes - 1;

// Wins take the score column; the rows keep the table's slot order.
void buildPlayersList(Game& game) {
  ScoreTable list;
  withTable(game, [&](PlayerTable& t) {
    for (int i = 0; i < t.playerCount && i < kScoreRows; ++i) {
      const PlayerEntry& player = t.slots[i];
      list.rows[i].score = player.wins;
      list.rows[i].lines = player.lines;
      std::memcpy(list.rows[i].name, player.name, kNameBytes);
      list.rows[i].name[kNameChars] = '\0';
    }
  });
  std::lock_guard<std::mutex> hold(game.scoresLock);
  game.scores = list;
}

// Inserts the score under the nickname; the row, or -1 when it does not make the table.
int insertHighScore(Game& game, std::uint32_t score) {
  const std::uint8_t lines = withTable(game, [](PlayerTable& t) { return t.local().lines; });
  std::lock_guard<std::mutex> hold(game.scoresLock);
  const int row = findInsertionRow(game.scores, score, lines);
  if (row >= 0) insertScore(game.scores, row, score, lines, game.settings.nick);
  return row;
}

void enterName(Game& game, int row) {
  char name[kNameBytes] = {};
  {
    std::lock_guard<std::mutex> hold(game.scoresLock);
    std::strncpy(name, game.scores.rows[row].name, kNameChars);
  }
  const bool confirmed = game.window->editScoreName(row, name);
  name[kNameChars] = '\0';
  std::lock_guard<std::mutex> hold(game.scoresLock);
  if (!confirmed) {
    loadScoreTable(game.scores, game.scoreFile);
    return;
  }
  setScoreName(game.scores.rows[row], name);
  saveScoreTable(game.scores, game.scoreFile);
  std::memcpy(game.settings.nick, name, kNameBytes);
  removeSpaces(game.settings.nick);
}
}  // namespace

void showScoreTable(Game& game, std::uint32_t score) {
  if (isNetworkGame(game)) {
    buildPlayersList(game);
  } else if (score > 0) {
    const int row = insertHighScore(game, score);
    if (row >= 0) {
      game.view->drawScoreTable();
      enterName(game, row);
    }
  }
  game.view->drawScoreTable();
}

}  // namespace pilezo2
