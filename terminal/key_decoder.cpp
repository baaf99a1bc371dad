#include "terminal/key_decoder.hpp"

#include "terminal/console_keys.hpp"
#include "text/cp437.hpp"

namespace murvo {

namespace {

constexpr std::uint8_t kEsc = 27;

// The scan code of F1..F12 in one of the four sets (plain, Shift, Ctrl, Alt).
std::uint8_t FunctionKeyScanCode(int set, int number) {
  constexpr int kF1OfSet[] = {scan::kF1, scan::kShiftF1, scan::kCtrlF1, scan::kAltF1};
  if (number <= 10) return static_cast<std::uint8_t>(kF1OfSet[set] + number - 1);
  return static_cast<std::uint8_t>(scan::kF11 + 2 * set + number - 11);
}

std::optional<KeyString> AltKey(char32_t c) {
  return AltFormOf(c);
}

std::optional<KeyString> CharKey(char32_t c) {
  if (c == 0) return ExtendedKey(scan::kCtrl2);  // Ctrl-Space / Ctrl-2 send NUL
  if (c == 127) return CharacterKey(keycode::kBackspace);
  if (c < 128) return CharacterKey(static_cast<std::uint8_t>(c));
  if (auto byte = Cp437Byte(c)) return CharacterKey(*byte);
  return std::nullopt;
}

bool IsCsiIntermediate(std::uint32_t c) {
  return c >= 0x20 && c <= 0x3F;
}
bool IsCsiFinal(std::uint32_t c) {
  return c >= 0x40 && c <= 0x7E;
}

}  // namespace

KeyDecoder::KeyDecoder(const CursesKeyCodes& codes) : function_zero_(codes.function_zero) {
  const std::pair<int, std::uint8_t> extended[] = {
      {codes.up, scan::kUp},
      {codes.down, scan::kDown},
      {codes.left, scan::kLeft},
      {codes.right, scan::kRight},
      {codes.home, scan::kHome},
      {codes.end, scan::kEnd},
      {codes.page_up, scan::kPgUp},
      {codes.page_down, scan::kPgDn},
      {codes.insert, scan::kIns},
      {codes.delete_key, scan::kDel},
      {codes.back_tab, scan::kShiftTab},
      {codes.keypad_a1, scan::kHome},
      {codes.keypad_a3, scan::kPgUp},
      {codes.keypad_c1, scan::kEnd},
      {codes.keypad_c3, scan::kPgDn},
      {codes.find, scan::kHome},
      {codes.select, scan::kEnd},
  };
  for (const auto& [code, scan_code] : extended) codes_[code] = ExtendedKey(scan_code);
  codes_[codes.backspace] = CharacterKey(keycode::kBackspace);
  codes_[codes.enter] = CharacterKey(keycode::kEnter);
  // ncurses numbers F13..F24 as Shift-F1..F12, F25..F36 Ctrl, F49..F60 Alt.
  constexpr int kFirstOfSet[] = {1, 13, 25, 49};
  for (int set = 0; set < 4; ++set) {
    for (int number = 1; number <= 12; ++number) {
      codes_[function_zero_ + kFirstOfSet[set] + number - 1] =
          ExtendedKey(FunctionKeyScanCode(set, number));
    }
  }
}

void KeyDecoder::MapKeyCode(int code, const KeyString& key) {
  codes_[code] = key;
}

void KeyDecoder::Feed(TerminalInput input, std::vector<KeyString>& keys) {
  switch (state_) {
    case State::kGround:
      FeedGround(input, keys);
      return;
    case State::kAfterEsc:
      FeedAfterEsc(input, keys);
      return;
    case State::kInCsi:
      // A sequence that ncurses did not know: swallow it up to its final byte.
      if (input.kind == TerminalInput::Kind::kChar && IsCsiIntermediate(input.value)) return;
      state_ = State::kGround;
      if (input.kind == TerminalInput::Kind::kChar && IsCsiFinal(input.value)) return;
      FeedGround(input, keys);
      return;
    case State::kInSs3:
      state_ = State::kGround;
      if (input.kind == TerminalInput::Kind::kChar &&
          (IsCsiIntermediate(input.value) || IsCsiFinal(input.value))) {
        return;
      }
      // Esc O with nothing of a sequence after it was Alt-O after all.
      keys.push_back(*AltKey('O'));
      FeedGround(input, keys);
      return;
  }
}

void KeyDecoder::FeedPause(std::vector<KeyString>& keys) {
  switch (state_) {
    case State::kGround:
      return;
    case State::kAfterEsc:
      keys.push_back(CharacterKey(kEsc));
      break;
    case State::kInSs3:
      keys.push_back(*AltKey('O'));
      break;
    case State::kInCsi:
      break;  // Esc [ alone is Alt-[, which the PC does not report
  }
  state_ = State::kGround;
}

void KeyDecoder::FeedGround(TerminalInput input, std::vector<KeyString>& keys) {
  if (input.kind == TerminalInput::Kind::kKeyCode) {
    if (auto it = codes_.find(static_cast<int>(input.value)); it != codes_.end()) {
      keys.push_back(it->second);
    }
    return;
  }
  if (input.value == kEsc) {
    state_ = State::kAfterEsc;
    return;
  }
  if (auto key = CharKey(input.value)) keys.push_back(*key);
}

void KeyDecoder::FeedAfterEsc(TerminalInput input, std::vector<KeyString>& keys) {
  state_ = State::kGround;
  if (input.kind == TerminalInput::Kind::kKeyCode) {
    // Esc right before a decoded key is a terminal's way of saying Alt: only the function
    // keys have Alt forms on the PC.
    for (int number = 1; number <= 12; ++number) {
      if (static_cast<int>(input.value) == function_zero_ + number) {
        keys.push_back(ExtendedKey(FunctionKeyScanCode(3, number)));
      }
    }
    return;
  }
  switch (input.value) {
    case '[':
      state_ = State::kInCsi;
      return;
    case 'O':
      state_ = State::kInSs3;
      return;
    case kEsc:
      keys.push_back(CharacterKey(kEsc));
      state_ = State::kAfterEsc;
      return;
    default:
      if (auto key = AltKey(input.value)) keys.push_back(*key);
      return;
  }
}

}  // namespace murvo
