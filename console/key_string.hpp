#pragma once
// What one poll of the keyboard yields: empty when no key waits, one byte for a key that
// yields a character, or NUL followed by the PC scan code for an extended key.
#include <cstdint>
#include <string_view>

#include "fileio/byte_string.hpp"

namespace murvo {

using KeyString = ByteString;

inline KeyString ExtendedKey(std::uint8_t scan_code) {
  return KeyString{'\0', AsChar(scan_code)};
}
inline KeyString CharacterKey(std::uint8_t code) {
  return KeyString(1, AsChar(code));
}

inline bool IsExtendedKey(ByteView key) {
  return key.size() == 2 && key[0] == '\0';
}
inline std::uint8_t ScanCode(ByteView key) {
  return ByteAt(key, 1);
}

// PC scan codes of the extended keys that the program itself looks at.
namespace scan {
inline constexpr std::uint8_t kShiftTab = 15;
inline constexpr std::uint8_t kF1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t kF10 = 68;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPgUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPgDn = 81;
inline constexpr std::uint8_t kIns = 82;
inline constexpr std::uint8_t kDel = 83;
inline constexpr std::uint8_t kShiftF1 = 84;  // Shift 84..93, Ctrl 94..103, Alt 104..113
inline constexpr std::uint8_t kCtrlF1 = 94;
inline constexpr std::uint8_t kAltF1 = 104;
inline constexpr std::uint8_t kCtrlPrtSc = 114;
inline constexpr std::uint8_t kCtrlLeft = 115;
inline constexpr std::uint8_t kCtrlRight = 116;
inline constexpr std::uint8_t kCtrlEnd = 117;
inline constexpr std::uint8_t kCtrlPgDn = 118;
inline constexpr std::uint8_t kCtrlHome = 119;
inline constexpr std::uint8_t kAlt1 = 120;  // Alt-1..Alt-9, Alt-0, Alt-minus, Alt-equals: 120..131
inline constexpr std::uint8_t kCtrlPgUp = 132;
inline constexpr std::uint8_t kF11 = 133;
inline constexpr std::uint8_t kF12 = 134;
inline constexpr std::uint8_t kShiftF11 = 135;
inline constexpr std::uint8_t kShiftF12 = 136;
inline constexpr std::uint8_t kCtrlF11 = 137;
inline constexpr std::uint8_t kCtrlF12 = 138;
inline constexpr std::uint8_t kAltF11 = 139;
inline constexpr std::uint8_t kAltF12 = 140;
inline constexpr std::uint8_t kCtrl2 = 3;
}  // namespace scan

// Character codes of the one-byte keys the program looks at.
namespace keycode {
inline constexpr std::uint8_t kCtrlC = 3;
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kEsc = 27;
}  // namespace keycode

inline const KeyString kKeyUp = ExtendedKey(scan::kUp);
inline const KeyString kKeyDown = ExtendedKey(scan::kDown);
inline const KeyString kKeyEnter = CharacterKey(keycode::kEnter);
inline const KeyString kKeyEsc = CharacterKey(keycode::kEsc);

// One entry of the key queue. Ctrl-Break travels through the queue like a key so that it keeps
// its place among the keys typed around it, but PollKey never hands it out.
struct Key {
  KeyString text;
  bool ctrl_break = false;
  bool operator==(const Key&) const = default;
};

}  // namespace murvo
