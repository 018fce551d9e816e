#pragma once
// Menu 101: the menu bar of the main window. Each item's command id rides in its
// action's data, as WM_COMMAND would carry it.
class QMenuBar;
class QAction;

namespace pilezo2 {

enum MenuCommand : int {
  kCmdSolo = 40001,
  kCmdCreate = 40002,
  kCmdJoin = 40003,
  kCmdDisconnect = 40005,
  kCmdQuit = 40006,
  kCmdControls = 40007,
  kCmdEffects = 40008,
  kCmdPreferences = 40009,
  // Window size: 40020 + factor for x1..x4, then full screen.
  kCmdZoomBase = 40020,
  kCmdFullScreen = 40025,
  kCmdMusicBase = 40100,
  kCmdImageBase = 40200,
  kCmdBlocksBase = 40300,
  kCmdRangeSize = 100,
};

// Captions, Windows-1252.
inline constexpr const char* kMusicMenu = "&Musique";
inline constexpr const char* kImageMenu = "&Image";
inline constexpr const char* kBlocksMenu = "&Blocs";

void buildMainMenu(QMenuBar& bar);
int commandOf(const QAction* action);
QAction* findCommand(const QMenuBar& bar, int command);

}  // namespace pilezo2
