// Pilezo2.ini: every key read once at start-up, written after reading and at exit.
#include "base/settings/Settings.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/settings/IniFile.h"
#include "base/files/ReplaceFile.h"

namespace pilezo2 {

namespace {
constexpr int kIntegerText = 32;   // integers are read as text of at most 31 characters
constexpr int kHostNameBytes = 32; // the computer's name, at most 31 characters
// Matches nick[9]: eight characters plus the terminator.
constexpr int kNickChars = 8;
// The client area's size, used only to centre the default window position.
constexpr int kClientWidth = 325;
constexpr int kClientHeight = 408;
constexpr const char* kDefaultImage = "Espace";
constexpr const char* kDefaultBlocks = "D\xe9grad\xe9s";
// A settings file is a few hundred bytes; a larger one is read (and kept) up to here.
constexpr std::size_t kMostIniBytes = 1 << 20;

// Copies at most N-1 bytes and always terminates, so a longer text is cut to fit; e.g. a
// 12-character value put into nick[9] keeps its first 8.
template <std::size_t N>
void copyText(char (&field)[N], const char* text) {
  const std::size_t length = strnlen(text, N - 1);
  std::memcpy(field, text, length);
  field[length] = '\0';
}

// The value cut to what a buffer of `bytes` (terminator included) holds; a byte 0 in
// the file ends it there.
template <std::size_t N>
void readText(const IniFile& ini, const char* section, const char* key, char (&field)[N]) {
  // An absent key leaves the field as setDefaultSettings made it, while a present but empty value
  // clears it.
  const auto value = ini.get(section, key);
  if (value) copyText(field, value->c_str());
}

// The field keeps the low bits of what the file says, unchecked, as the profile API did.
template <class Field>
void readInteger(const IniFile& ini, const char* section, const char* key, Field& field) {
  // Only the first 31 characters of the value reach strToInt. The cast then keeps the field's low
  // bits: Level=300 in a uint8_t field gives 300 - 256 = 44.
  const auto value = ini.get(section, key);
  if (!value) return;
  char text[kIntegerText];
  copyText(text, value->c_str());
  field = static_cast<Field>(strToInt(text));
}

// A port is the one integer key that is not cut to its width: a wrapped port (70000 as
// 4464) would open a game where nobody looks for it. Anything but 1..65535: the default.
void readPort(const IniFile& ini, const char* section, const char* key, std::uint16_t& field) {
  // Unlike readInteger, a refused value leaves the field untouched. A file port of 0 or 70000
  // therefore keeps 5002 from Settings{}.
  const auto value = ini.get(section, key);
  if (!value) return;
  if (const auto port = portFromText(*value)) field = *port;
}

template <class Field>
void writeInteger(IniFile& ini, const char* section, const char* key, Field field) {
  char text[kIntegerText];
  // Going through long prints the unsigned fields and the signed ones (useJoy, xpos, ypos) alike
  // as decimals, so an xpos of -5 is written "-5".
  std::snprintf(text, sizeof text, "%ld", static_cast<long>(field));
  ini.set(section, key, text);
}

}  // namespace

// Music is off only when the name equals kNoMusic byte for byte. Any other name, an empty one
// included, counts as on.
bool Settings::musicOn() const { return std::strcmp(music, kNoMusic) != 0; }

// int{zoom} widens the uint8_t before clamping, so a stored 0 gives 1 and a stored 9 gives 4.
int Settings::zoomFactor() const { return std::clamp(int{zoom}, kMinZoom, kMaxZoom); }

// Parsing stops at the first non-digit, so "12ab" gives 12, while "", "-" and a text that starts
// with a blank give 0.
std::int32_t strToInt(const char* text) {
  if (text == nullptr) return 0;
  const bool negative = *text == '-';
  if (negative) ++text;
  // Unsigned arithmetic wraps like the 32-bit original on overlong numbers.
  std::uint32_t value = 0;
  // value * 10 wraps modulo 2^32, so "4294967297" gives 1.
  for (; *text >= '0' && *text <= '9'; ++text) value = value * 10u + static_cast<std::uint32_t>(*text - '0');
  // Negating in unsigned arithmetic and casting back gives the two's complement, so "-5" gives -5.
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

// Compacts in place, with the write pointer trailing the read pointer. Only ' ' is removed; tabs
// stay.
void removeSpaces(char* text) {
  char* out = text;
  for (const char* in = text; *in != '\0'; ++in) {
    if (*in != ' ') *out++ = *in;
  }
  *out = '\0';
}

// Leading zeros are allowed, so "0080" gives 80. A sign, a blank, any other character or an empty
// text gives nothing.
std::optional<std::uint16_t> portFromText(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::int32_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // The test after each digit keeps value at or below 65535 * 10 + 9 before it is checked.
    if (value > kHighestPort) return std::nullopt;  // before it could overflow
  }
  // Only all-zero texts such as "0" or "000" fall below the range here.
  if (value < kLowestPort) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

std::string localHostName() {
  char name[256] = {};
  // One byte less than the buffer is passed, and the last byte is set again afterwards, because a
  // cut name need not be terminated. A failing call gives an empty name.
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  name[sizeof name - 1] = '\0';
  return name;
}

void setDefaultSettings(Settings& settings, const char* hostName, const WindowMetrics& metrics) {
  // Starts from the member defaults, then sets the texts and the position below. Every other text
  // field stays empty.
  settings = Settings{};
  // Cut first, then the spaces go: "ab cd ef gh" gives "abcdef".
  char host[kHostNameBytes] = {};
  copyText(host, hostName != nullptr ? hostName : "");
  host[kNickChars] = '\0';
  removeSpaces(host);
  // The nick is at most kNickChars characters, and shorter when spaces were removed.
  copyText(settings.nick, host);
  copyText(settings.music, kDefaultMusic);
  copyText(settings.image, kDefaultImage);
  copyText(settings.blocks, kDefaultBlocks);
  copyText(settings.master, kDefaultMaster);
  // Centres the client area and its frame on the screen. The default metrics give xpos = (1024 -
  // 325 - 0) / 2 = 349 and ypos = (768 - 408 - 0) / 2 = 180.
  settings.xpos = (metrics.screenWidth - kClientWidth - metrics.frameWidth) / 2;
  settings.ypos = (metrics.screenHeight - kClientHeight - metrics.frameHeight) / 2;
}

void loadSettings(Settings& settings, const char* hostName, const WindowMetrics& metrics,
                  const std::string& path) {
  // A missing or unreadable file gives empty text, so the result is the defaults alone.
  loadSettingsText(settings, hostName, metrics, readFilePrefix(path, kMostIniBytes));
}

void loadSettingsText(Settings& settings, const char* hostName, const WindowMetrics& metrics,
                      const std::string& fileText) {
  // Defaults come first, so each key the file lacks, or any section it lacks, keeps its default
  // value.
  setDefaultSettings(settings, hostName, metrics);
  // The UTF-8 file becomes Windows-1252 lines here, so text fields hold Windows-1252 bytes.
  const IniFile ini = IniFile::fromUtf8(fileText);
  readText(ini, "Game", "Nick", settings.nick);
  readInteger(ini, "Game", "Level", settings.gameLevel);
  readInteger(ini, "Game", "Height", settings.gameHeight);
  readInteger(ini, "Controls", "MoveLeft", settings.moveLeft);
  readInteger(ini, "Controls", "MoveRight", settings.moveRight);
  readInteger(ini, "Controls", "MoveDown", settings.moveDown);
  readInteger(ini, "Controls", "MoveFall", settings.moveFall);
  readInteger(ini, "Controls", "TurnLeft", settings.turnLeft);
  readInteger(ini, "Controls", "TurnRight", settings.turnRight);
  readInteger(ini, "Controls", "Pause", settings.pause);
  readInteger(ini, "Controls", "UseJoy", settings.useJoy);
  readText(ini, "Controls", "PadMoveLeft", settings.padMoveLeft);
  readText(ini, "Controls", "PadMoveRight", settings.padMoveRight);
  readText(ini, "Controls", "PadMoveDown", settings.padMoveDown);
  readText(ini, "Controls", "PadMoveFall", settings.padMoveFall);
  readText(ini, "Controls", "PadTurnLeft", settings.padTurnLeft);
  readText(ini, "Controls", "PadTurnRight", settings.padTurnRight);
  readText(ini, "Controls", "PadPause", settings.padPause);
  readInteger(ini, "Prefs", "SFX", settings.sfx);
  readInteger(ini, "Prefs", "MsgSelf", settings.msgSelf);
  readInteger(ini, "Prefs", "MsgOths", settings.msgOths);
  readInteger(ini, "Prefs", "Volume", settings.volume);
  readInteger(ini, "Prefs", "DownWait", settings.downWait);
  readText(ini, "Prefs", "Music", settings.music);
  readText(ini, "Prefs", "Image", settings.image);
  readText(ini, "Prefs", "Blocks", settings.blocks);
  readInteger(ini, "Prefs", "RepeatDelay", settings.repeatDelay);
  readInteger(ini, "Prefs", "RepeatRate", settings.repeatRate);
  readInteger(ini, "Prefs", "Ghost", settings.ghost);
  readInteger(ini, "Prefs", "SfxVolume", settings.sfxVolume);
  readText(ini, "Netplay", "Name", settings.netName);
  readPort(ini, "Netplay", "Port", settings.port);
  readInteger(ini, "Netplay", "Public", settings.isPublic);
  readInteger(ini, "Netplay", "Players", settings.players);
  readInteger(ini, "Netplay", "Level", settings.netLevel);
  readInteger(ini, "Netplay", "Height", settings.netHeight);
  readText(ini, "Netplay", "Master", settings.master);
  readText(ini, "Netplay", "HostIP", settings.hostIp);
  readInteger(ini, "Window", "Xpos", settings.xpos);
  readInteger(ini, "Window", "Ypos", settings.ypos);
  readInteger(ini, "Window", "Zoom", settings.zoom);
  readInteger(ini, "Window", "Fullscreen", settings.fullscreen);
  // Decided by the keys' presence, not their values, since a saved position may equal the centred
  // one.
  settings.positionSaved = ini.get("Window", "Xpos").has_value() && ini.get("Window", "Ypos").has_value();
}

bool saveSettings(const Settings& settings, const std::string& path) {
  // Rereads the current file so that sections, keys and comments this program does not write stay
  // as they were. A missing file gives a file of the written keys alone.
  const std::string text = settingsText(settings, readFilePrefix(path, kMostIniBytes));
  return replaceFile(path, text.data(), text.size());
}

// Master and HostIP are the user's own: they are read, never written.
std::string settingsText(const Settings& settings, const std::string& fileText) {
  // IniFile::set replaces an existing key on its own line or appends it to its section. An
  // existing file therefore keeps its order, and a new one gets the sections Game, Controls,
  // Prefs, Netplay and Window in this order.
  IniFile ini = IniFile::fromUtf8(fileText);
  ini.set("Game", "Nick", settings.nick);
  writeInteger(ini, "Game", "Level", settings.gameLevel);
  writeInteger(ini, "Game", "Height", settings.gameHeight);
  writeInteger(ini, "Controls", "MoveLeft", settings.moveLeft);
  writeInteger(ini, "Controls", "MoveRight", settings.moveRight);
  writeInteger(ini, "Controls", "MoveDown", settings.moveDown);
  writeInteger(ini, "Controls", "MoveFall", settings.moveFall);
  writeInteger(ini, "Controls", "TurnLeft", settings.turnLeft);
  writeInteger(ini, "Controls", "TurnRight", settings.turnRight);
  writeInteger(ini, "Controls", "Pause", settings.pause);
  writeInteger(ini, "Controls", "UseJoy", settings.useJoy);
  ini.set("Controls", "PadMoveLeft", settings.padMoveLeft);
  ini.set("Controls", "PadMoveRight", settings.padMoveRight);
  ini.set("Controls", "PadMoveDown", settings.padMoveDown);
  ini.set("Controls", "PadMoveFall", settings.padMoveFall);
  ini.set("Controls", "PadTurnLeft", settings.padTurnLeft);
  ini.set("Controls", "PadTurnRight", settings.padTurnRight);
  ini.set("Controls", "PadPause", settings.padPause);
  writeInteger(ini, "Prefs", "SFX", settings.sfx);
  writeInteger(ini, "Prefs", "MsgSelf", settings.msgSelf);
  writeInteger(ini, "Prefs", "MsgOths", settings.msgOths);
  writeInteger(ini, "Prefs", "Volume", settings.volume);
  writeInteger(ini, "Prefs", "DownWait", settings.downWait);
  ini.set("Prefs", "Music", settings.music);
  ini.set("Prefs", "Image", settings.image);
  ini.set("Prefs", "Blocks", settings.blocks);
  writeInteger(ini, "Prefs", "RepeatDelay", settings.repeatDelay);
  writeInteger(ini, "Prefs", "RepeatRate", settings.repeatRate);
  writeInteger(ini, "Prefs", "Ghost", settings.ghost);
  writeInteger(ini, "Prefs", "SfxVolume", settings.sfxVolume);
  ini.set("Netplay", "Name", settings.netName);
  writeInteger(ini, "Netplay", "Port", settings.port);
  writeInteger(ini, "Netplay", "Public", settings.isPublic);
  writeInteger(ini, "Netplay", "Players", settings.players);
  writeInteger(ini, "Netplay", "Level", settings.netLevel);
  writeInteger(ini, "Netplay", "Height", settings.netHeight);
  writeInteger(ini, "Window", "Xpos", settings.xpos);
  writeInteger(ini, "Window", "Ypos", settings.ypos);
  writeInteger(ini, "Window", "Zoom", settings.zoom);
  writeInteger(ini, "Window", "Fullscreen", settings.fullscreen);
  // Every line, the last included, ends with '\n', and the Windows-1252 lines go back to UTF-8.
  return ini.toUtf8();
}

}  // namespace pilezo2
