/*
 * Converts key events to the 9-bit key code and back to text. A native scan code is taken first,
 * minus the evdev offset: a Linux code found in the extended table maps to its extended code, and
 * codes 1..88 pass through unchanged. Otherwise the Qt key is looked up, in the keypad table first
 * when the keypad flag is set. keyName reverses this with letter rows, F-key ranges, two name
 * tables and a hex fallback. commandKeyOf and isReservedKey classify keys by Qt key alone.
 */
#include "shell/app/KeyCodes.h"

#include <QKeyEvent>
#include <array>
#include <cstdio>

namespace pilezo2 {
namespace {

// Linux input codes 1..88 are the set-1 scan codes themselves.
constexpr std::uint32_t kLastPlainEvdev = 88;

// Pairs a Linux input code above the plain range with its extended set-1 code.
struct EvdevExtended {
  std::uint32_t evdev;
  KeyCode code;
};

// Every entry lies above 88, so it never competes with the pass-through range in keyCodeFromEvdev.
constexpr std::array<EvdevExtended, 17> kEvdevExtended = {{
    {96, 0x11C},  {97, 0x11D},  {98, 0x135},  {100, 0x138}, {102, 0x147},
    {103, 0x148}, {104, 0x149}, {105, 0x14B}, {106, 0x14D}, {107, 0x14F},
    {108, 0x150}, {109, 0x151}, {110, 0x152}, {111, 0x153}, {125, 0x15B},
    {126, 0x15C}, {127, 0x15D},
}};

struct QtKeyCode {
  int key;
  KeyCode code;
};

// The main block of a US keyboard, for platforms that report no scan code.
constexpr std::array<QtKeyCode, 84> kQtKeys = {{
    {Qt::Key_Escape, 0x01},    {Qt::Key_1, 0x02},         {Qt::Key_2, 0x03},
    {Qt::Key_3, 0x04},         {Qt::Key_4, 0x05},         {Qt::Key_5, 0x06},
    {Qt::Key_6, 0x07},         {Qt::Key_7, 0x08},         {Qt::Key_8, 0x09},
    {Qt::Key_9, 0x0A},         {Qt::Key_0, 0x0B},         {Qt::Key_Minus, 0x0C},
    {Qt::Key_Equal, 0x0D},     {Qt::Key_Backspace, 0x0E}, {Qt::Key_Tab, 0x0F},
    {Qt::Key_Q, 0x10},         {Qt::Key_W, 0x11},         {Qt::Key_E, 0x12},
    {Qt::Key_R, 0x13},         {Qt::Key_T, 0x14},         {Qt::Key_Y, 0x15},
    {Qt::Key_U, 0x16},         {Qt::Key_I, 0x17},         {Qt::Key_O, 0x18},
    {Qt::Key_P, 0x19},         {Qt::Key_BracketLeft, 0x1A}, {Qt::Key_BracketRight, 0x1B},
    {Qt::Key_Return, 0x1C},    {Qt::Key_Control, 0x1D},   {Qt::Key_A, 0x1E},
    {Qt::Key_S, 0x1F},         {Qt::Key_D, 0x20},         {Qt::Key_F, 0x21},
    {Qt::Key_G, 0x22},         {Qt::Key_H, 0x23},         {Qt::Key_J, 0x24},
    {Qt::Key_K, 0x25},         {Qt::Key_L, 0x26},         {Qt::Key_Semicolon, 0x27},
    {Qt::Key_Apostrophe, 0x28}, {Qt::Key_QuoteLeft, 0x29}, {Qt::Key_Shift, 0x2A},
    {Qt::Key_Backslash, 0x2B}, {Qt::Key_Z, 0x2C},         {Qt::Key_X, 0x2D},
    {Qt::Key_C, 0x2E},         {Qt::Key_V, 0x2F},         {Qt::Key_B, 0x30},
    {Qt::Key_N, 0x31},         {Qt::Key_M, 0x32},         {Qt::Key_Comma, 0x33},
    {Qt::Key_Period, 0x34},    {Qt::Key_Slash, 0x35},     {Qt::Key_Alt, 0x38},
    {Qt::Key_Space, 0x39},     {Qt::Key_CapsLock, 0x3A},  {Qt::Key_F1, 0x3B},
    {Qt::Key_F2, 0x3C},        {Qt::Key_F3, 0x3D},        {Qt::Key_F4, 0x3E},
    {Qt::Key_F5, 0x3F},        {Qt::Key_F6, 0x40},        {Qt::Key_F7, 0x41},
    {Qt::Key_F8, 0x42},        {Qt::Key_F9, 0x43},        {Qt::Key_F10, 0x44},
    {Qt::Key_NumLock, 0x45},   {Qt::Key_ScrollLock, 0x46}, {Qt::Key_F11, 0x57},
    {Qt::Key_F12, 0x58},       {Qt::Key_Enter, 0x11C},    {Qt::Key_AltGr, 0x138},
    {Qt::Key_Home, 0x147},     {Qt::Key_Up, 0x148},       {Qt::Key_PageUp, 0x149},
    {Qt::Key_Left, 0x14B},     {Qt::Key_Right, 0x14D},    {Qt::Key_End, 0x14F},
    {Qt::Key_Down, 0x150},     {Qt::Key_PageDown, 0x151}, {Qt::Key_Insert, 0x152},
    {Qt::Key_Delete, 0x153},   {Qt::Key_Meta, 0x15B},     {Qt::Key_Menu, 0x15D},
}};

// With the keypad flag the navigation keys are the keypad's own (not extended).
constexpr std::array<QtKeyCode, 22> kQtKeypadKeys = {{
    {Qt::Key_7, 0x47},      {Qt::Key_Home, 0x47},     {Qt::Key_8, 0x48},
    {Qt::Key_Up, 0x48},     {Qt::Key_9, 0x49},        {Qt::Key_PageUp, 0x49},
    {Qt::Key_Minus, 0x4A},  {Qt::Key_4, 0x4B},        {Qt::Key_Left, 0x4B},
    {Qt::Key_5, 0x4C},      {Qt::Key_6, 0x4D},        {Qt::Key_Right, 0x4D},
    {Qt::Key_Plus, 0x4E},   {Qt::Key_1, 0x4F},        {Qt::Key_End, 0x4F},
    {Qt::Key_2, 0x50},      {Qt::Key_Down, 0x50},     {Qt::Key_3, 0x51},
    {Qt::Key_PageDown, 0x51}, {Qt::Key_0, 0x52},      {Qt::Key_Insert, 0x52},
    {Qt::Key_Asterisk, 0x37},
}};

// A key code and the text keyName returns for it.
struct KeyNameEntry {
  KeyCode code;
  const char* name;
};

// Searched linearly after the letter, digit and F-key ranges in keyName. Two codes here share the
// name "\\", so a name does not always identify a single code.
constexpr std::array<KeyNameEntry, 50> kNames = {{
    {0x01, "Esc"},         {0x0C, "-"},          {0x0D, "="},           {0x0E, "Backspace"},
    {0x0F, "Tab"},         {0x1A, "["},          {0x1B, "]"},           {0x1C, "Enter"},
    {0x1D, "Ctrl"},        {0x27, ";"},          {0x28, "'"},           {0x29, "`"},
    {0x2A, "Shift"},       {0x2B, "\\"},         {0x33, ","},           {0x34, "."},
    {0x35, "/"},           {0x36, "Right Shift"}, {0x37, "Num *"},      {0x38, "Alt"},
    {0x39, "Space"},       {0x3A, "Caps Lock"},  {0x45, "Num Lock"},    {0x46, "Scroll Lock"},
    {0x47, "Num 7"},       {0x48, "Num 8"},      {0x49, "Num 9"},       {0x4A, "Num -"},
    {0x4B, "Num 4"},       {0x4C, "Num 5"},      {0x4D, "Num 6"},       {0x4E, "Num +"},
    {0x4F, "Num 1"},       {0x50, "Num 2"},      {0x51, "Num 3"},       {0x52, "Num 0"},
    {0x53, "Num Del"},     {0x56, "\\"},         {0x11C, "Num Enter"},  {0x11D, "Right Ctrl"},
    {0x135, "Num /"},      {0x138, "Right Alt"}, {0x147, "Home"},       {0x148, "Up"},
    {0x149, "Page Up"},    {0x14B, "Left"},      {0x14D, "Right"},      {0x14F, "End"},
    {0x150, "Down"},       {0x151, "Page Down"},
}};

constexpr std::array<KeyNameEntry, 6> kMoreNames = {{
    {0x152, "Insert"}, {0x153, "Delete"}, {0x15B, "Left Windows"},
    {0x15C, "Right Windows"}, {0x15D, "Application"}, {0x57, "F11"},
}};

// Letters and digits of the main block, in scan-code order.
constexpr const char* kRowDigits = "1234567890";        // 0x02..0x0B
// Each row string is indexed by code minus the first code of its range. The range checks in
// keyName must match the string lengths, e.g. 9 letters for 0x1E..0x26.
constexpr const char* kRowTop = "QWERTYUIOP";            // 0x10..0x19
constexpr const char* kRowHome = "ASDFGHJKL";            // 0x1E..0x26
constexpr const char* kRowBottom = "ZXCVBNM";            // 0x2C..0x32

}  // namespace

// E.g. evdev 103 is in the table and gives 0x148, evdev 30 passes through as 0x1E, and evdev 0 or
// 200 gives kNoKeyCode.
KeyCode keyCodeFromEvdev(std::uint32_t evdev) {
  for (const auto& e : kEvdevExtended) {
    if (e.evdev == evdev) return e.code;
  }
  if (evdev >= 1 && evdev <= kLastPlainEvdev) return static_cast<KeyCode>(evdev);
  return kNoKeyCode;
}

// A keypad key missing from the keypad table still falls through to the main table: keypad Enter
// (Qt::Key_Enter) gives 0x11C there.
KeyCode keyCodeFromQtKey(int qtKey, bool keypad) {
  if (keypad) {
    for (const auto& k : kQtKeypadKeys) {
      if (k.key == qtKey) return k.code;
    }
    if (qtKey == Qt::Key_Slash) return 0x135;
    if (qtKey == Qt::Key_Period || qtKey == Qt::Key_Delete) return 0x53;
  }
  // Shifted characters come back as their own Qt keys; fold the letters.
  if (qtKey >= 'a' && qtKey <= 'z') qtKey -= 'a' - 'A';
  // Letters were folded to capitals before this search: 'q' becomes Qt::Key_Q, which gives 0x10.
  for (const auto& k : kQtKeys) {
    if (k.key == qtKey) return k.code;
  }
  // Keys in neither table, such as F13 or '!', give kNoKeyCode.
  return kNoKeyCode;
}

KeyCode keyCodeOf(std::uint32_t nativeScanCode, int qtKey, bool keypad) {
  // The strict > skips native codes 0..8. A native code whose evdev value is unknown still falls
  // back to the Qt key: native 200 gives evdev 192, found in neither range.
  if (nativeScanCode > kEvdevOffset) {
    const KeyCode code = keyCodeFromEvdev(nativeScanCode - kEvdevOffset);
    if (code != kNoKeyCode) return code;
  }
  return keyCodeFromQtKey(qtKey, keypad);
}

KeyCode keyCodeOf(const QKeyEvent& event) {
  // The keypad flag comes from Qt::KeypadModifier, which selects the keypad table.
  return keyCodeOf(event.nativeScanCode(), event.key(),
                   event.modifiers().testFlag(Qt::KeypadModifier));
}

std::string keyName(KeyCode code) {
  // Bits above 9 are dropped first: 0x348 becomes 0x148 and reads "Up".
  code &= kKeyCodeMask;
  if (code >= 0x02 && code <= 0x0B) return std::string(1, kRowDigits[code - 0x02]);
  if (code >= 0x10 && code <= 0x19) return std::string(1, kRowTop[code - 0x10]);
  if (code >= 0x1E && code <= 0x26) return std::string(1, kRowHome[code - 0x1E]);
  if (code >= 0x2C && code <= 0x32) return std::string(1, kRowBottom[code - 0x2C]);
  // 0x3B..0x44 give F1..F10: 0x40 - 0x3B + 1 = 6, so "F6".
  if (code >= 0x3B && code <= 0x44) return "F" + std::to_string(code - 0x3B + 1);
  if (code == 0x58) return "F12";
  for (const auto& n : kNames) {
    if (n.code == code) return n.name;
  }
  for (const auto& n : kMoreNames) {
    if (n.code == code) return n.name;
  }
  // Placed after the tables, so code 0 gives an empty name and any other unknown code gives hex,
  // e.g. 0x59 gives "0x059".
  if (code == kNoKeyCode) return {};
  char text[16];
  // After masking, the longest result is "0x1FF", which fits the 16 bytes.
  std::snprintf(text, sizeof text, "0x%03X", static_cast<unsigned>(code));
  return text;
}

// Return and keypad Enter both give Enter. F1, F8 and any other key give None, so InputHandler
// passes them on to the bindings.
CommandKey commandKeyOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return CommandKey::Enter;
    case Qt::Key_F2: return CommandKey::F2;
    case Qt::Key_F3: return CommandKey::F3;
    case Qt::Key_F4: return CommandKey::F4;
    case Qt::Key_F5: return CommandKey::F5;
    case Qt::Key_F6: return CommandKey::F6;
    case Qt::Key_F7: return CommandKey::F7;
    default: return CommandKey::None;
  }
}

bool isReservedKey(int qtKey) {
  // Tab, Backtab and Escape, plus every key that commandKeyOf maps to a command.
  return qtKey == Qt::Key_Tab || qtKey == Qt::Key_Backtab || qtKey == Qt::Key_Escape ||
         commandKeyOf(qtKey) != CommandKey::None;
}

// Tested by Qt key, so it matches Space whatever code the platform reports.
bool isSpaceKey(int qtKey) { return qtKey == Qt::Key_Space; }

}  // namespace pilezo2
