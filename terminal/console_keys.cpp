#include "terminal/console_keys.hpp"

#include <array>

#include "text/cp437.hpp"

namespace murvo {

namespace {

// PC scan codes of the letter keys, A to Z.
constexpr std::array<std::uint8_t, 26> kLetterScanCodes = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                           36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                           31, 20, 22, 47, 17, 45, 21, 44};

// Virtual key codes (winuser.h) of the keys looked at by code rather than by character.
namespace vk {
constexpr std::uint16_t kBack = 0x08;
constexpr std::uint16_t kTab = 0x09;
constexpr std::uint16_t kReturn = 0x0D;
constexpr std::uint16_t kShift = 0x10;
constexpr std::uint16_t kControl = 0x11;
constexpr std::uint16_t kMenu = 0x12;  // Alt
constexpr std::uint16_t kCapital = 0x14;
constexpr std::uint16_t kEscape = 0x1B;
constexpr std::uint16_t kPrior = 0x21;
constexpr std::uint16_t kNext = 0x22;
constexpr std::uint16_t kEnd = 0x23;
constexpr std::uint16_t kHome = 0x24;
constexpr std::uint16_t kLeft = 0x25;
constexpr std::uint16_t kUp = 0x26;
constexpr std::uint16_t kRight = 0x27;
constexpr std::uint16_t kDown = 0x28;
constexpr std::uint16_t kInsert = 0x2D;
constexpr std::uint16_t kDelete = 0x2E;
constexpr std::uint16_t kLeftWin = 0x5B;
constexpr std::uint16_t kApps = 0x5D;
constexpr std::uint16_t kF1 = 0x70;
constexpr std::uint16_t kF12 = 0x7B;
constexpr std::uint16_t kNumLock = 0x90;
constexpr std::uint16_t kScroll = 0x91;
}  // namespace vk

bool IsModifierOnly(std::uint16_t virtual_key) {
  switch (virtual_key) {
    case vk::kShift:
    case vk::kControl:
    case vk::kMenu:
    case vk::kCapital:
    case vk::kNumLock:
    case vk::kScroll:
    case vk::kApps:
      return true;
    default:
      return virtual_key == vk::kLeftWin || virtual_key == vk::kLeftWin + 1;
  }
}

// F1..F12 in the set that the modifiers choose: plain, Shift, Ctrl, Alt (Alt wins, as on
// the PC's BIOS).
KeyString FunctionKey(int number, bool shift, bool ctrl, bool alt) {
  const int set = alt ? 3 : ctrl ? 2 : shift ? 1 : 0;
  constexpr int kF1OfSet[] = {scan::kF1, scan::kShiftF1, scan::kCtrlF1, scan::kAltF1};
  if (number <= 10) return ExtendedKey(static_cast<std::uint8_t>(kF1OfSet[set] + number - 1));
  return ExtendedKey(static_cast<std::uint8_t>(scan::kF11 + 2 * set + number - 11));
}

// The cursor and editing keys, grey or on the keypad with NumLock off; Ctrl gives the
// forms the PC has, and nothing for the others.
std::optional<KeyString> NavigationKey(std::uint16_t virtual_key, bool ctrl) {
  struct Row {
    std::uint16_t virtual_key;
    std::uint8_t plain;
    std::uint8_t with_ctrl;  // 0: none
  };
  static constexpr Row kRows[] = {
      {vk::kUp, scan::kUp, 0},
      {vk::kDown, scan::kDown, 0},
      {vk::kLeft, scan::kLeft, scan::kCtrlLeft},
      {vk::kRight, scan::kRight, scan::kCtrlRight},
      {vk::kHome, scan::kHome, scan::kCtrlHome},
      {vk::kEnd, scan::kEnd, scan::kCtrlEnd},
      {vk::kPrior, scan::kPgUp, scan::kCtrlPgUp},
      {vk::kNext, scan::kPgDn, scan::kCtrlPgDn},
      {vk::kInsert, scan::kIns, 0},
      {vk::kDelete, scan::kDel, 0},
  };
  for (const Row& row : kRows) {
    if (row.virtual_key != virtual_key) continue;
    if (!ctrl) return ExtendedKey(row.plain);
    if (row.with_ctrl != 0) return ExtendedKey(row.with_ctrl);
    return std::nullopt;
  }
  return std::nullopt;
}

// As a terminal's characters are read: NUL is Ctrl-2, DEL (Ctrl-Backspace) is Backspace.
std::optional<KeyString> CharacterKeyOf(char16_t character) {
  if (character == 127) return CharacterKey(keycode::kBackspace);
  if (character < 128) return CharacterKey(static_cast<std::uint8_t>(character));
  if (auto byte = Cp437Byte(character)) return CharacterKey(*byte);
  return std::nullopt;
}

std::optional<KeyString> KeyOf(const ConsoleKeyEvent& event) {
  const std::uint32_t state = event.control_state;
  const bool shift = (state & console_state::kShift) != 0;
  const bool ctrl = (state & (console_state::kLeftCtrl | console_state::kRightCtrl)) != 0;
  // AltGr is reported as right Alt with Ctrl: its characters are characters.
  const bool alt_gr = (state & console_state::kRightAlt) != 0 && ctrl;
  const bool alt = (state & (console_state::kLeftAlt | console_state::kRightAlt)) != 0 && !alt_gr;
  if (!event.down) {
    // Alt and the keypad's digits type the character with that code, on releasing Alt.
    if (event.virtual_key == vk::kMenu && event.character != 0) {
      return CharacterKeyOf(event.character);
    }
    return std::nullopt;
  }
  if (IsModifierOnly(event.virtual_key)) return std::nullopt;
  if (event.virtual_key >= vk::kF1 && event.virtual_key <= vk::kF12) {
    return FunctionKey(event.virtual_key - vk::kF1 + 1, shift, ctrl, alt);
  }
  if (event.virtual_key == vk::kTab && shift && !alt && !ctrl) return ExtendedKey(scan::kShiftTab);
  // A keypad key with NumLock on types its digit; off, or a grey key, it moves.
  if (auto moved = NavigationKey(event.virtual_key, ctrl)) {
    if (alt) return std::nullopt;  // Alt with a cursor key: no key the program has
    return moved;
  }
  if (NavigationKey(event.virtual_key, false)) return std::nullopt;
  if (alt) {
    if (event.character == 0) return std::nullopt;
    return AltFormOf(event.character);
  }
  if (event.character == 0) {
    // Ctrl-2 and Ctrl-Space type NUL, which the PC reports as the extended key 3.
    if (ctrl && (event.virtual_key == '2' || event.virtual_key == ' ')) {
      return ExtendedKey(scan::kCtrl2);
    }
    // Some consoles (wine's among them) give these keys no character.
    switch (event.virtual_key) {
      case vk::kEscape:
        return CharacterKey(keycode::kEsc);
      case vk::kReturn:
        return CharacterKey(keycode::kEnter);
      case vk::kBack:
        return CharacterKey(keycode::kBackspace);
      case vk::kTab:
        return CharacterKey(keycode::kTab);
      default:
        return std::nullopt;
    }
  }
  return CharacterKeyOf(event.character);
}

}  // namespace

std::optional<KeyString> AltFormOf(char32_t character) {
  char32_t c = character;
  if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
  if (c >= 'A' && c <= 'Z') return ExtendedKey(kLetterScanCodes[c - 'A']);
  if (c >= '1' && c <= '9') return ExtendedKey(static_cast<std::uint8_t>(scan::kAlt1 + c - '1'));
  if (c == '0') return ExtendedKey(scan::kAlt1 + 9);
  if (c == '-') return ExtendedKey(scan::kAlt1 + 10);
  if (c == '=') return ExtendedKey(scan::kAlt1 + 11);
  return std::nullopt;
}

void AppendConsoleKeys(const ConsoleKeyEvent& event, std::vector<KeyString>& keys) {
  const std::optional<KeyString> key = KeyOf(event);
  if (!key) return;
  for (int i = 0; i < (event.repeat == 0 ? 1 : event.repeat); ++i) keys.push_back(*key);
}

}  // namespace murvo
