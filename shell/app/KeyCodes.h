#pragma once
// The 9-bit key code of a key event: PC set-1 scan code, + 256 for an extended key.
// Bindings are stored in this form, so they follow the key's place, not its letter.
#include <cstdint>
#include <string>

class QKeyEvent;

namespace pilezo2 {

using KeyCode = std::uint16_t;
inline constexpr KeyCode kNoKeyCode = 0;
inline constexpr KeyCode kExtendedKey = 0x100;
inline constexpr KeyCode kKeyCodeMask = 0x1FF;

// X11 and Wayland report the Linux input code plus this offset as the native scan code.
inline constexpr std::uint32_t kEvdevOffset = 8;

// From a Linux input (evdev) code; 0 when the key has no set-1 code.
KeyCode keyCodeFromEvdev(std::uint32_t evdev);
// From a Qt::Key, for platforms that report no scan code; keypad keys use `keypad`.
KeyCode keyCodeFromQtKey(int qtKey, bool keypad);
// The native scan code when the platform gives one, the Qt key otherwise.
KeyCode keyCodeOf(const QKeyEvent& event);
KeyCode keyCodeOf(std::uint32_t nativeScanCode, int qtKey, bool keypad);

// Readable key name ("Left", "Right Ctrl", "P"), Windows-1252.
std::string keyName(KeyCode code);

// Keys the window recognises by their Qt::Key before any binding is looked at.
enum class CommandKey : std::uint8_t { None, Enter, F2, F3, F4, F5, F6, F7 };
CommandKey commandKeyOf(int qtKey);
// Keys the controls dialog never captures: its own navigation and the command keys.
bool isReservedKey(int qtKey);
bool isSpaceKey(int qtKey);

}  // namespace pilezo2
