#pragma once
// What the engine asks of the other subsystems. Each copy of the game plugs its own
// implementations in; until then the defaults do nothing, so the engine runs headless.
#include <cstdint>

namespace pilezo2 {

using ColorRef = std::uint32_t;  // 0x00BBGGRR, the colour of texts, pens and log lines

enum class FontId : std::uint8_t { Panel, Title, Log };

// Drawing operations the engine sequences itself (moves, clears, animations, panels).
class GameView {
 public:
  virtual ~GameView() = default;
  virtual void redrawPiece() {}
  virtual void presentPieceArea() {}
  virtual void redrawWell() {}
  virtual void drawScorePanel() {}
  virtual void drawNextPanel() {}
  virtual void drawPieceCounts() {}
  virtual void drawPauseScreen() {}
  virtual void drawScoreTable() {}
  virtual void drawMessageLog() {}
  virtual void rebuildOpponentBoard(int /*slot*/) {}
  virtual void drawOpponents() {}
  virtual void restoreWellCell(int /*u*/, int /*v*/) {}
  virtual void drawWellCell(int /*u*/, int /*v*/, std::uint8_t /*tile*/) {}
  virtual void presentWell() {}
  virtual void drawText(FontId /*font*/, int /*x*/, int /*y*/, const char* /*text*/,
                        ColorRef /*colour*/, bool /*opaque*/) {}
  virtual void flushDrawing() {}
};

// The message log; texts are Windows-1252 and drawn at once from any thread.
class MessageLog {
 public:
  virtual ~MessageLog() = default;
  virtual void addMessage(const char* /*text*/, ColorRef /*colour*/) {}
  virtual void clearMessageLog() {}
  // printf-style with up to three 32-bit arguments (%d, %s, %02d...).
  void addMessageF(ColorRef colour, const char* format, ...);
};

class SoundPort {
 public:
  virtual ~SoundPort() = default;
  // Relative path such as "sons/Pose.wav"; nothing when effects are off.
  virtual void playEffect(const char* /*path*/) {}
  virtual void startMusic() {}
  virtual void stopMusic() {}
  virtual void pauseMusic() {}
  virtual void resumeMusic() {}
  virtual void setMusicVolume(int /*volume*/) {}
};

class NetworkPort {
 public:
  virtual ~NetworkPort() = default;
  // Packs the local board and sends it with the local flags and the rows cleared (0..4).
  virtual void reportBoard(int /*rowsCleared*/) {}
  virtual void announceWinner() {}
  virtual void initTargets() {}
  virtual void sendReadyState() {}
  virtual void startIfAllReady() {}
  virtual void sendPauseState() {}
  virtual void startServer(std::uint16_t /*port*/) {}
  virtual void joinServer(const char* /*address*/, std::uint16_t /*port*/) {}
  virtual void stopNetwork() {}
};

// What the window thread owns: timers, window size, menus and the name box.
class WindowPort {
 public:
  virtual ~WindowPort() = default;
  virtual void startCountdownTimer() {}
  virtual void stopCountdownTimer() {}
  virtual void fitWindow() {}
  virtual void setDisconnectEnabled(bool /*enabled*/) {}
  // Opens the name box over row `row` of the table and waits for it. `name` holds
  // the entry's name (8 characters and a 0 byte); returns true on OK.
  virtual bool editScoreName(int /*row*/, char* /*name*/) { return false; }
  // Called every few milliseconds while the calling thread waits for the game thread
  // to end (stopGameThread). A window thread that waits there must still answer the
  // game thread's name box, or the two would wait for each other.
  virtual void serviceWhileWaiting() {}
};

}  // namespace pilezo2
