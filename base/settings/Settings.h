#pragma once
// Every key of Pilezo2.ini, at the width it is kept in memory. Texts are Windows-1252.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pilezo2 {

inline constexpr const char* kSettingsFileName = "Pilezo2.ini";
// The module this project ships and plays by default.
inline constexpr const char* kDefaultMusic = "Pilezo2 - Chute libre";
inline constexpr const char* kNoMusic = "Aucune";
// No directory until the player names one in Netplay/Master: an empty address means
// nothing is registered or asked, and the Internet list stays empty.
inline constexpr const char* kDefaultMaster = "";
// The TCP and UDP ports a player may name; anything else is refused, never wrapped.
inline constexpr std::int32_t kLowestPort = 1;
inline constexpr std::int32_t kHighestPort = 65535;
// What a dialog says of a port it refuses.
inline constexpr const char* kPortMessage = "Le port doit \xeatre compris entre 1 et 65535.";

struct Settings {
  // [Game]
  char nick[9] = {};
  std::uint8_t gameLevel = 0;
  std::uint8_t gameHeight = 0;
  // [Controls] key codes: scan code, + 256 for an extended key
  std::uint16_t moveLeft = 331;
  std::uint16_t moveRight = 333;
  std::uint16_t moveDown = 336;
  std::uint16_t moveFall = 42;
  std::uint16_t turnLeft = 29;
  std::uint16_t turnRight = 328;
  std::uint16_t pause = 25;
  std::int32_t useJoy = 1;
  // Pad buttons bound in the controls dialog, by the game-controller layer's button names
  // ("a", "dpleft", "start"...); empty keeps the pad's standard layout for that action.
  char padMoveLeft[16] = {};
  char padMoveRight[16] = {};
  char padMoveDown[16] = {};
  char padMoveFall[16] = {};
  char padTurnLeft[16] = {};
  char padTurnRight[16] = {};
  char padPause[16] = {};
  // [Prefs]
  std::uint8_t sfx = 1;
  std::uint8_t msgSelf = 0;
  std::uint8_t msgOths = 1;
  std::uint16_t volume = 32;
  std::uint16_t downWait = 25;
  char music[64] = {};
  char image[64] = {};
  char blocks[64] = {};
  // Comfort settings; their defaults give the game as it always played. None of them
  // touches what a network match shares, so copies that differ here still play together.
  std::uint16_t repeatDelay = 250;  // ms before a held left/right key repeats; 0: never
  std::uint16_t repeatRate = 33;    // ms between repeats; 0: never
  std::uint8_t ghost = 0;           // non-zero: outline where the piece would land
  std::uint16_t sfxVolume = 64;     // effects volume, 0..64
  // [Netplay]
  char netName[32] = {};
  std::uint16_t port = 5002;
  std::uint8_t isPublic = 1;
  std::uint8_t players = 2;
  std::uint8_t netLevel = 0;
  std::uint8_t netHeight = 0;
  char master[32] = {};  // read, never written
  char hostIp[32] = {};  // read, never written
  // [Window]
  std::int32_t xpos = 0;
  std::int32_t ypos = 0;
  std::uint8_t zoom = 1;        // whole factor of the window's picture, 1..4
  std::uint8_t fullscreen = 0;  // non-zero: the window fills its screen
  // Not stored: Xpos and Ypos both came from the file (otherwise the window is centred
  // once its frame is known).
  bool positionSaved = false;

  bool musicOn() const;
  // Zoom kept within 1..4, whatever the file says.
  int zoomFactor() const;
};

inline constexpr int kMinZoom = 1;
inline constexpr int kMaxZoom = 4;

// Screen and frame sizes give the default window position.
struct WindowMetrics {
  int screenWidth = 1024;
  int screenHeight = 768;
  int frameWidth = 0;
  int frameHeight = 0;
};

void setDefaultSettings(Settings& settings, const char* hostName, const WindowMetrics& metrics);
void loadSettings(Settings& settings, const char* hostName, const WindowMetrics& metrics,
                  const std::string& path = kSettingsFileName);
bool saveSettings(const Settings& settings, const std::string& path = kSettingsFileName);
// The same two steps on the text of a file (UTF-8): what loadSettings reads from it, and
// the file saveSettings would write over it.
void loadSettingsText(Settings& settings, const char* hostName, const WindowMetrics& metrics,
                      const std::string& fileText);
std::string settingsText(const Settings& settings, const std::string& fileText);
// Optional minus sign, then digits up to the first other character; anything else is 0.
std::int32_t strToInt(const char* text);
void removeSpaces(char* text);
// A port written as decimal digits and nothing else, 1..65535; nothing otherwise.
std::optional<std::uint16_t> portFromText(std::string_view text);
std::string localHostName();

}  // namespace pilezo2
