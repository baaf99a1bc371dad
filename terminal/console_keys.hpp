#pragma once
// The PC's key strings from what a Windows console reports of a key (ReadConsoleInputW's
// key events), and the Alt forms both consoles share. Pure, so that it is tested wherever
// the program builds; only the Windows console device feeds it.
#include <cstdint>
#include <optional>
#include <vector>

#include "console/key_string.hpp"

namespace murvo {

// Alt with a character: letters give their key's scan code, the top row's digits, minus and
// equals give 120..131. Nothing else has an Alt form on the PC.
std::optional<KeyString> AltFormOf(char32_t character);

// The control state bits of a console key event (wincon.h's values).
namespace console_state {
inline constexpr std::uint32_t kRightAlt = 0x0001;
inline constexpr std::uint32_t kLeftAlt = 0x0002;
inline constexpr std::uint32_t kRightCtrl = 0x0004;
inline constexpr std::uint32_t kLeftCtrl = 0x0008;
inline constexpr std::uint32_t kShift = 0x0010;
inline constexpr std::uint32_t kNumLock = 0x0020;
inline constexpr std::uint32_t kEnhanced = 0x0100;  // the grey keys beside the keypad
}  // namespace console_state

// One KEY_EVENT_RECORD, as numbers.
struct ConsoleKeyEvent {
  bool down = true;
  std::uint16_t repeat = 1;
  std::uint16_t virtual_key = 0;  // VK_ code
  std::uint16_t scan_code = 0;    // the PC's scan code of the key
  char16_t character = 0;         // UTF-16 unit the key typed, 0 for none
  std::uint32_t control_state = 0;
};

// Appends the keys the event stands for: none for a released key or a lone Shift, Ctrl or
// Alt, several for a key held down (its repeat count). A character that code page 437 has
// no byte for is dropped, as on a terminal.
void AppendConsoleKeys(const ConsoleKeyEvent& event, std::vector<KeyString>& keys);

}  // namespace murvo
