/*
 * Test doubles for the engine's ports record each call into public fields that a test reads
 * afterwards. The log, sound and view fakes guard their lists with a mutex and count with atomics,
 * because the game thread may call them while the test thread reads; the network fake keeps plain
 * fields. EngineTest builds a quiet game, points all five ports at its own recorders, moves the
 * score file into a fresh temporary folder and then resets the well.
 */
#pragma once
// Ports that remember what the engine asked of them, and a fixture with a quiet game.
#include <gtest/gtest.h>

#include "tests/support/QuietGame.h"
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace pilezo2::test {

struct LoggedLine {
  std::string text;
  ColorRef colour;
};

class RecordingLog : public MessageLog {
 public:
  void addMessage(const char* text, ColorRef colour) override {
    std::lock_guard<std::mutex> hold(lock);
    lines.push_back({text, colour});
  }
  // Copies the lines under the lock, so the test gets a whole list even while the game thread is
  // still adding.
  std::vector<LoggedLine> snapshot() {
    std::lock_guard<std::mutex> hold(lock);
    return lines;
  }
  std::mutex lock;
  std::vector<LoggedLine> lines;
};

class RecordingSound : public SoundPort {
 public:
  void playEffect(const char* path) override {
    std::lock_guard<std::mutex> hold(lock);
    effects.push_back(path);
  }
  void startMusic() override { ++musicStarts; }
  std::mutex lock;
  std::vector<std::string> effects;
  std::atomic<int> musicStarts{0};
};

class RecordingNetwork : public NetworkPort {
 public:
  void reportBoard(int rowsCleared) override { reports.push_back(rowsCleared); }
  void announceWinner() override { ++winnersAnnounced; }
  void initTargets() override { ++targetInits; }
  void sendReadyState() override { ++readySent; }
  void startIfAllReady() override { ++startTests; }
  void sendPauseState() override { ++pausesSent; }
  std::vector<int> reports;
  int winnersAnnounced = 0;
  int targetInits = 0;
  int readySent = 0;
  int startTests = 0;
  int pausesSent = 0;
};

class RecordingView : public GameView {
 public:
  void drawScoreTable() override { ++scoreTableDraws; }
  void drawPauseScreen() override { ++pauseScreens; }
  void redrawWell() override { ++wellRedraws; }
  void redrawPiece() override { ++pieceRedraws; }
  // Cells are stored row first, as Cell holds them; any tile other than kWallCell fails the
  // running test.
  void drawWellCell(int u, int v, std::uint8_t tile) override {
    std::lock_guard<std::mutex> hold(lock);
    filledCells.push_back({v, u});
    EXPECT_EQ(tile, kWallCell);
  }
  void restoreWellCell(int u, int v) override {
    std::lock_guard<std::mutex> hold(lock);
    restoredCells.push_back({v, u});
  }
  void drawText(FontId font, int x, int y, const char* text, ColorRef colour, bool opaque) override {
    std::lock_guard<std::mutex> hold(lock);
    texts.push_back({font, x, y, text, colour, opaque});
  }
  void presentWell() override { ++wellPresents; }
  struct Text {
    FontId font;
    int x;
    int y;
    std::string text;
    ColorRef colour;
    bool opaque;
  };
  std::mutex lock;
  std::vector<Cell> filledCells;    // (visible row, visible column)
  std::vector<Cell> restoredCells;  // (visible row, visible column)
  std::vector<Text> texts;
  std::atomic<int> wellPresents{0};
  std::atomic<int> scoreTableDraws{0};
  std::atomic<int> pauseScreens{0};
  std::atomic<int> wellRedraws{0};
  std::atomic<int> pieceRedraws{0};
};

// Answers the name box with a fixed name, or cancels it.
class ScriptedWindow : public WindowPort {
 public:
  // Counts every call and remembers the row even when cancelled; when confirmed, typed is copied
  // cut to kNameBytes with its terminator, so "ACE" becomes "ACE" and a null byte.
  bool editScoreName(int row, char* name) override {
    ++nameBoxes;
    lastRow = row;
    if (!confirm) return false;
    std::snprintf(name, kNameBytes, "%s", typed.c_str());
    return true;
  }
  void startCountdownTimer() override { ++timerStarts; }
  void stopCountdownTimer() override { ++timerStops; }
  bool confirm = true;
  std::string typed = "ACE";
  std::atomic<int> nameBoxes{0};
  int lastRow = -1;
  int timerStarts = 0;
  int timerStops = 0;
};

// Every file the game writes goes into a folder of its own.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pilezo2-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX of pattern in place, so the filled pattern becomes the path; if
    // it fails, path_ stays empty.
    path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempFolder() {
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

using pilezo2::testing::quietGame;

// Empties the playing area, walls and floor kept.
inline void clearPlayArea(Game& g) {
  // Only rows above kFloorRow and columns 1 to kVisibleColumns are cleared, so column 0, the cells
  // after the last visible column and the floor row keep their contents.
  for (int row = 0; row < kFloorRow; ++row) {
    for (int c = 1; c <= kVisibleColumns; ++c) g.well[wellIndex(row, c)] = 0;
  }
}

// A solo game with no waits, the ports recorded, the score file in a temporary folder.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    quietGame(game);
    plugPorts(game);
    game.scoreFile = folder.file("Pilezo2.sco");
    resetWell(game);
  }

  void plugPorts(Game& g) {
    g.view = &view;
    g.log = &log;
    g.sound = &sound;
    g.network = &network;
    g.window = &window;
  }

  // Puts a piece of `kind` in play at its spawn cells, as startGame would.
  void playPiece(PieceKind kind) {
    game.local().playing = 1;
    game.piece.kind = kind;
    game.piece.cells = pieceCells(kind, 2, 4);
    // lastGood starts equal to the spawn cells, as placePiece also sets it.
    game.lastGood = game.piece.cells;
  }

  void placePiece(PieceKind kind, const PieceCells& cells) {
    game.piece.kind = kind;
    game.piece.cells = cells;
    game.lastGood = cells;
  }

  void fillRow(int row, int holeColumn = -1) {
    // The default of -1 never equals a column, so the row fills completely; fillRow(21, 5) leaves
    // only column 5 empty.
    for (int c = 1; c <= kVisibleColumns; ++c) game.well[wellIndex(row, c)] = c == holeColumn ? 0 : kWallCell;
  }

  bool rowEmpty(int row) const {
    for (int c = 1; c <= kVisibleColumns; ++c) {
      if (game.well[wellIndex(row, c)] != 0) return false;
    }
    return true;
  }

  TempFolder folder;
  RecordingView view;
  RecordingLog log;
  RecordingSound sound;
  RecordingNetwork network;
  ScriptedWindow window;
  // Declared last, so the game is destroyed before the folder and the recorders it points to.
  Game game;
};

}  // namespace pilezo2::test
