// Pilezo2.ini: defaults, width cuts, the nickname default and what a write keeps.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/text/Cp1252.h"
#include "base/settings/IniFile.h"
#include "base/settings/Settings.h"

namespace pilezo2 {
namespace {

// Fixture that gives each test a new temporary folder of its own, so a test starts with no
// Pilezo2.ini unless it writes one, and the folder and all it holds are removed afterwards.
class SettingsFileTest : public ::testing::Test {
 protected:
  SettingsFileTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pilezo2-ini-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so the buffer must be writable and the
    // created name is read back from pattern; when mkdtemp fails, folder_ is left empty.
    folder_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    path_ = folder_ + "/Pilezo2.ini";
  }
  ~SettingsFileTest() override {
    // The error_code overload reports a failure instead of throwing, so a destructor never throws
    // when the folder is missing or cannot be removed.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // Binary mode writes the text byte for byte, keeping \r\n and NUL bytes; the temporary stream is
  // closed at the end of the statement, so the file is complete before load() reads it.
  void write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
  std::string read() {
    std::ifstream in(path_, std::ios::binary);
    // Reads the whole file, NUL bytes included; if the file cannot be opened, the result is empty.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The host name is the source of the default nickname, so tests pass different hosts to tell a
  // nickname taken from the file from the default one.
  Settings load(const char* host = "host") {
    Settings settings;
    loadSettings(settings, host, metrics_, path_);
    return settings;
  }

  // The defaults centre the window from these numbers: xpos = (1920 - 325 - 8) / 2 = 793 and ypos
  // = (1080 - 408 - 50) / 2 = 311.
  WindowMetrics metrics_{1920, 1080, 8, 50};
  std::string folder_;
  std::string path_;
};

// strToInt takes an optional '-' and then reads digits up to the first non-digit, with no leading
// blank or '+'. Values past 32 bits behave as if wrapped modulo 2^32: 4294967296 (2^32) gives 0
// and 2147483648 (2^31) gives INT32_MIN.
TEST(StrToIntTest, Rules) {
  struct Case {
    const char* text;
    std::int32_t value;
  };
  const Case cases[] = {{"42", 42},   {"-17", -17}, {"12abc", 12}, {"abc", 0},         {"", 0},
                        {" 5", 0},    {"+5", 0},    {"-", 0},      {"--3", 0},        {"007", 7},
                        {"4294967296", 0}, {"2147483648", INT32_MIN}};
  for (const Case& c : cases) EXPECT_EQ(strToInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(RemoveSpacesTest, EverySpaceGoes) {
  char text[] = " a b  c ";
  // Works in place and removes inner spaces as well as outer ones.
  removeSpaces(text);
  EXPECT_STREQ(text, "abc");
}

// With no file at all, every field gets its default, and the nickname is the host name.
TEST_F(SettingsFileTest, DefaultsOnFirstRun) {
  const Settings s = load("pilezo");
  EXPECT_STREQ(s.nick, "pilezo");
  EXPECT_EQ(s.moveLeft, 331);
  EXPECT_EQ(s.moveRight, 333);
  EXPECT_EQ(s.moveDown, 336);
  EXPECT_EQ(s.moveFall, 42);
  EXPECT_EQ(s.turnLeft, 29);
  EXPECT_EQ(s.turnRight, 328);
  EXPECT_EQ(s.pause, 25);
  EXPECT_EQ(s.useJoy, 1);
  EXPECT_EQ(s.sfx, 1);
  EXPECT_EQ(s.msgSelf, 0);
  EXPECT_EQ(s.msgOths, 1);
  EXPECT_EQ(s.volume, 32);
  EXPECT_EQ(s.downWait, 25);
  EXPECT_STREQ(s.music, kDefaultMusic);
  EXPECT_TRUE(s.musicOn());
  EXPECT_STREQ(s.image, "Espace");
  // In memory this default is held as Windows-1252 bytes; the file holds it as UTF-8, as the key
  // list of the next test shows.
  EXPECT_STREQ(s.blocks, "D\xe9grad\xe9s");
  EXPECT_STREQ(s.netName, "");
  EXPECT_EQ(s.port, 5002);
  EXPECT_EQ(s.isPublic, 1);
  EXPECT_EQ(s.players, 2);
  EXPECT_STREQ(s.master, kDefaultMaster);
  EXPECT_STREQ(s.hostIp, "");
  EXPECT_EQ(s.xpos, (1920 - 325 - 8) / 2);
  EXPECT_EQ(s.ypos, (1080 - 408 - 50) / 2);
}

// The name is cut to eight characters first and its spaces are removed after that. "ab cd ef
// ghijk" is cut to "ab cd ef" and becomes "abcdef"; removing the spaces first would have given
// "abcdefgh". An empty host gives an empty nickname.
TEST_F(SettingsFileTest, HostNameIsCutBeforeItsSpacesGo) {
  EXPECT_STREQ(load("ab cd ef ghijk").nick, "abcdef");
  EXPECT_STREQ(load("verylonghostname").nick, "verylong");
  EXPECT_STREQ(load("").nick, "");
}

TEST_F(SettingsFileTest, FirstRunWritesEveryKeyButMasterAndHostIp) {
  ASSERT_TRUE(saveSettings(load(), path_));
  const std::string text = read();
  // An empty value is still written, as "Name=" followed by the line end. Blocks is written as
  // UTF-8 even though memory holds Windows-1252.
  for (const char* key : {"[Game]", "Nick=host", "Level=0", "Height=0", "[Controls]", "MoveLeft=331",
                          "MoveRight=333", "MoveDown=336", "MoveFall=42", "TurnLeft=29", "TurnRight=328",
                          "Pause=25", "UseJoy=1", "[Prefs]", "SFX=1", "MsgSelf=0", "MsgOths=1", "Volume=32",
                          "DownWait=25", "Music=Pilezo2 - Chute libre", "Image=Espace",
                          "Blocks=D\xc3\xa9grad\xc3\xa9s", "[Netplay]", "Name=\n", "Port=5002", "Public=1",
                          "Players=2", "[Window]", "Xpos=", "Ypos=", "Zoom=1", "Fullscreen=0"}) {
    EXPECT_NE(text.find(key), std::string::npos) << key;
  }
  EXPECT_EQ(text.find("Master"), std::string::npos);
  EXPECT_EQ(text.find("HostIP"), std::string::npos);
  // The sections have to come out in a fixed order, so two of them are checked against each other.
  EXPECT_LT(text.find("[Game]"), text.find("[Controls]"));
  EXPECT_LT(text.find("[Netplay]"), text.find("[Window]"));
  // What was written reads back the same.
  const Settings again = load("other");
  // Loading with a different host still gives "host", so the nickname comes from the file and not
  // from the default.
  EXPECT_STREQ(again.nick, "host");
  EXPECT_STREQ(again.blocks, "D\xe9grad\xe9s");
}

// The window keys: the factor is kept within 1..4 when used, whatever the file says; a
// position counts as saved only when both its keys are in the file.
TEST_F(SettingsFileTest, WindowZoomFullScreenAndSavedPosition) {
  // Each case gives the file text together with the zoom factor, the full-screen flag and the
  // saved-position flag that loading it must produce.
  const struct {
    const char* text;
    int zoomFactor;
    int fullscreen;
    bool positionSaved;
  } cases[] = {
      {"", 1, 0, false},
      {"[Window]\nXpos=10\n", 1, 0, false},
      {"[Window]\nXpos=10\nYpos=-500\nZoom=3\nFullscreen=1\n", 3, 1, true},
      {"[Window]\nZoom=0\n", 1, 0, false},
      {"[Window]\nZoom=9\n", 4, 0, false},
      {"[Window]\nZoom=abc\n", 1, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    write(c.text);
    const Settings s = load();
    EXPECT_EQ(s.zoomFactor(), c.zoomFactor);
    EXPECT_EQ(s.fullscreen, c.fullscreen);
    EXPECT_EQ(s.positionSaved, c.positionSaved);
  }
  // After a read, a complete set of window keys is written back unchanged, the negative Ypos
  // included.
  write("[Window]\nXpos=10\nYpos=-500\nZoom=3\nFullscreen=1\n");
  ASSERT_TRUE(saveSettings(load(), path_));
  const std::string text = read();
  for (const char* key : {"Xpos=10\n", "Ypos=-500\n", "Zoom=3\n", "Fullscreen=1\n"}) {
    EXPECT_NE(text.find(key), std::string::npos) << key;
  }
}

// Each value is fitted to the width of its field. Players and Level wrap to eight bits, DownWait
// wraps to sixteen bits, UseJoy stays signed, Nick is cut to eight characters and a non-number
// reads as 0. The port is the exception: it falls back to its default.
TEST_F(SettingsFileTest, ValuesAreCutToTheirWidths) {
  write("[Netplay]\nPlayers=300\nPort=70000\nLevel=-1\n"
        "[Controls]\nMoveLeft=abc\nMoveRight=12xyz\nUseJoy=-5\n"
        "[Game]\nNick=Maximilien\n"
        "[Prefs]\nMusic=Aucune\nDownWait=-1\n");
  const Settings s = load();
  // 300 wraps to 300 - 256 = 44.
  EXPECT_EQ(s.players, 44);
  EXPECT_EQ(s.port, 5002) << "a port is never wrapped";
  EXPECT_EQ(s.netLevel, 255);
  EXPECT_EQ(s.moveLeft, 0);
  EXPECT_EQ(s.moveRight, 12);
  EXPECT_EQ(s.useJoy, -5);
  EXPECT_STREQ(s.nick, "Maximili");
  EXPECT_FALSE(s.musicOn());
  EXPECT_EQ(s.downWait, 65535);
  EXPECT_EQ(s.moveDown, 336);  // missing key: default
}

// A port outside 1..65535, or one that is no number, gives the default rather than a
// wrapped port.
TEST_F(SettingsFileTest, PortOutOfRangeIsTheDefault) {
  // Quotes around a port are removed before it is read, so "6001" gives 6001.
  const struct {
    const char* text;
    std::uint16_t port;
  } cases[] = {{"70000", 5002}, {"65536", 5002}, {"0", 5002},     {"-1", 5002},  {"abc", 5002},
               {"", 5002},      {"99999", 5002}, {"65535", 65535}, {"1", 1},     {"6000", 6000},
               {"\"6001\"", 6001}};
  for (const auto& c : cases) {
    write(std::string("[Netplay]\nPort=") + c.text + "\n");
    EXPECT_EQ(load().port, c.port) << c.text;
  }
}

// Values in quotes are read without them, as the profile reader does; a value that
// reading would change is written in quotes, so it comes back as it was.
TEST_F(SettingsFileTest, QuotedValuesReadWithoutTheirQuotes) {
  // Double and single quotes are both removed when a value opens and closes with them. Only the
  // outer pair goes, so "a"b" gives a"b, and "" gives an empty value.
  write("[Prefs]\nMusic=\"Aucune\"\nImage='Nuit'\nBlocks=\"Dalles\n[Netplay]\nName=\"\"\n"
        "[Game]\nNick=\"a\"b\"\n");
  Settings s = load();
  EXPECT_STREQ(s.music, "Aucune");
  EXPECT_FALSE(s.musicOn());
  EXPECT_STREQ(s.image, "Nuit");
  EXPECT_STREQ(s.blocks, "\"Dalles") << "no closing quote: taken as it is";
  EXPECT_STREQ(s.netName, "");
  EXPECT_STREQ(s.nick, "a\"b");

  // These values start and end with quotes or blanks, which reading would remove, so saving must
  // quote them for them to come back unchanged.
  std::strcpy(s.netName, "\"Chez moi\"");
  std::strcpy(s.image, " Nuit ");
  ASSERT_TRUE(saveSettings(s, path_));
  EXPECT_NE(read().find("Music=Aucune\n"), std::string::npos) << "plain values stay plain";
  const Settings again = load();
  EXPECT_STREQ(again.netName, "\"Chez moi\"");
  EXPECT_STREQ(again.image, " Nuit ");
  EXPECT_STREQ(again.blocks, "\"Dalles");
}

TEST_F(SettingsFileTest, ReadsCaseBlanksAndCarriageReturns) {
  // Section and key names match whatever their case, blanks around keys and values are trimmed,
  // and \r is dropped. Master and HostIP are read even though a save never writes them.
  write("[prefs]\r\n  volume = 64 \r\nIMAGE=Nuit\r\n[Netplay]\r\nMaster=dir.example\r\nHostIP=10.0.0.2\r\n");
  const Settings s = load();
  EXPECT_EQ(s.volume, 64);
  EXPECT_STREQ(s.image, "Nuit");
  EXPECT_STREQ(s.master, "dir.example");
  EXPECT_STREQ(s.hostIp, "10.0.0.2");
}

TEST_F(SettingsFileTest, GarbageLongLinesAndBinaryBytesLoad) {
  // A 5000-character value is cut to 63 characters, the binary line loads without harm, and the
  // NUL inside Name ends the stored C string after "a". "[Game" has no closing bracket and "Nick"
  // has no '=', so the nickname stays the host default.
  std::string text = "[Prefs]\nMusic=" + std::string(5000, 'x') + "\nVolume=" + std::string(3000, '9') + "\n";
  text += std::string("\0\xff\xfe[\x01]=\n", 8);
  text += "[Netplay]\nName=" + std::string("a\0b", 3) + "\nPlayers=\xc3\n[Game\nNick\n=\n";
  write(text);
  const Settings s = load();
  EXPECT_EQ(std::string(s.music), std::string(63, 'x'));
  EXPECT_STREQ(s.netName, "a");
  EXPECT_EQ(s.players, 0);
  EXPECT_STREQ(s.nick, "host");
  ASSERT_TRUE(saveSettings(s, path_));
  // The cut value survives another save and read unchanged.
  EXPECT_EQ(std::string(load().music), std::string(63, 'x'));
}

TEST_F(SettingsFileTest, WriteKeepsUnknownSectionsKeysAndMaster) {
  // The comment, the unknown section and the unknown key must all survive the save where they
  // were. A changed key is replaced in place and not added a second time.
  write("; my settings\n[Extra]\nColour=blue\n\n[Prefs]\nVolume=10\nTheme=dark\n\n[Netplay]\nMaster=dir.example\n");
  Settings s = load();
  s.volume = 99;
  ASSERT_TRUE(saveSettings(s, path_));
  const std::string text = read();
  EXPECT_EQ(text.rfind("; my settings\n[Extra]\nColour=blue\n", 0), 0u);
  EXPECT_NE(text.find("Theme=dark"), std::string::npos);
  EXPECT_NE(text.find("Volume=99"), std::string::npos);
  EXPECT_EQ(text.find("Volume=10"), std::string::npos);
  EXPECT_NE(text.find("Master=dir.example"), std::string::npos);
  // The temporary file is gone.
  int files = 0;
  // Only Pilezo2.ini may be left in the folder, so exactly one entry is expected.
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

// The comfort settings and the pad bindings default to the game as it always played and
// round-trip through the file; values are kept as they are, like every other key.
TEST_F(SettingsFileTest, ComfortSettingsAndPadBindingsDefaultReadAndSave) {
  // The defaults of the comfort keys, which are used when the file has none of them.
  const Settings defaults = load();
  EXPECT_EQ(defaults.repeatDelay, 250);
  EXPECT_EQ(defaults.repeatRate, 33);
  EXPECT_EQ(defaults.ghost, 0);
  EXPECT_EQ(defaults.sfxVolume, 64);
  EXPECT_STREQ(defaults.padTurnLeft, "");
  ASSERT_TRUE(saveSettings(defaults, path_));
  for (const char* key : {"RepeatDelay=250", "RepeatRate=33", "Ghost=0", "SfxVolume=64", "PadMoveLeft=\n",
                          "PadPause=\n"}) {
    EXPECT_NE(read().find(key), std::string::npos) << key;
  }
  // SfxVolume is written in [Prefs], which comes before [Netplay]. The pad keys are written in
  // [Controls], which comes before [Prefs].
  EXPECT_LT(read().find("SfxVolume"), read().find("[Netplay]"));
  EXPECT_LT(read().find("PadPause"), read().find("[Prefs]"));

  write("[Prefs]\nRepeatDelay=0\nRepeatRate=70000\nGhost=1\nSfxVolume=20\n"
        "[Controls]\nPadTurnLeft=x\nPadPause=back\n");
  Settings s = load();
  EXPECT_EQ(s.repeatDelay, 0);
  // The rate is kept with no range check and wraps to 16 bits: 70000 - 65536 = 4464.
  EXPECT_EQ(s.repeatRate, 70000 - 65536);
  EXPECT_EQ(s.ghost, 1);
  EXPECT_EQ(s.sfxVolume, 20);
  EXPECT_STREQ(s.padTurnLeft, "x");
  EXPECT_STREQ(s.padPause, "back");
  s.sfxVolume = 7;
  // padMoveFall is a fixed char array, so the write is bounded by its size.
  std::snprintf(s.padMoveFall, sizeof s.padMoveFall, "%s", "y");
  ASSERT_TRUE(saveSettings(s, path_));
  const Settings again = load();
  EXPECT_EQ(again.sfxVolume, 7);
  EXPECT_EQ(again.ghost, 1);
  EXPECT_STREQ(again.padMoveFall, "y");
  EXPECT_STREQ(again.padTurnLeft, "x");
}

// A value containing line breaks must not start a new section or key in the file, so the nickname
// reads back as the host default and not as the text inside netName.
TEST_F(SettingsFileTest, ValuesCannotAddLines) {
  Settings s = load();
  std::snprintf(s.netName, sizeof s.netName, "%s", "x\n[Game]\nNick=evil");
  ASSERT_TRUE(saveSettings(s, path_));
  EXPECT_STREQ(load().nick, "host");
}

// Every byte from 1 to 255 survives the trip to UTF-8 and back. 0x80 becomes a three-byte UTF-8
// sequence. A character outside Windows-1252 becomes '?', and a four-byte sequence becomes a
// single '?'. Bytes that are not valid UTF-8 are kept as they are.
TEST(Cp1252Test, RoundTripOfEveryByte) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
  EXPECT_EQ(cp1252ToUtf8("\x80\xe9"), "\xe2\x82\xac\xc3\xa9");
  EXPECT_EQ(utf8ToCp1252("\xe4\xb8\xad"), "?");          // no such character in Windows-1252
  EXPECT_EQ(utf8ToCp1252("caf\xe9"), "caf\xe9");          // not UTF-8: taken as it is
  EXPECT_EQ(utf8ToCp1252("\xf0\x9f\x98\x80!"), "?!");
}

// A new key goes after the last key of its section, ahead of the blank line. A new section is
// added at the end after a blank line. get matches the section and key whatever their case, and a
// key is found only in its own section.
TEST(IniFileTest, NewKeyGoesIntoItsSection) {
  IniFile ini = IniFile::fromUtf8("[A]\nx=1\n\n[B]\ny=2\n");
  ini.set("A", "z", "3");
  ini.set("C", "w", "4");
  EXPECT_EQ(ini.toUtf8(), "[A]\nx=1\nz=3\n\n[B]\ny=2\n\n[C]\nw=4\n");
  EXPECT_EQ(ini.get("b", "Y").value_or(""), "2");
  EXPECT_FALSE(ini.get("B", "x").has_value());
}

}  // namespace
}  // namespace pilezo2
