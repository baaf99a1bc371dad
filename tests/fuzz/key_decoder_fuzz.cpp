// The terminal key decoder fed any sequence of characters, key codes and pauses.
//
// Invariants:
// - every key it hands out is a PC key string: one byte, or NUL and a scan code;
// - one input completes at most two keys, a pause at most one;
// - after a pause nothing is pending;
// - in the ground state a plain ASCII character other than Esc, NUL and Delete is its own key,
//   at once and alone;
// - a key code taught with MapKeyCode decodes, from the ground state, to what it was taught.
#include <curses.h>
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <vector>

#include "terminal/curses_key_codes.hpp"
#include "terminal/key_decoder.hpp"
#include "tests/fuzz/fuzz_check.hpp"

namespace {

using murvo::TerminalInput;

bool IsPcKey(const murvo::KeyString& key) {
  return key.size() == 1 || murvo::IsExtendedKey(key);
}

char32_t NextCharacter(FuzzedDataProvider& input) {
  switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0:
      return 27;  // Esc starts every sequence worth decoding
    case 1:
      return input.ConsumeIntegralInRange<char32_t>(0x20, 0x7E);
    case 2:
      return input.ConsumeIntegralInRange<char32_t>(0, 0x7F);
    default:
      return input.ConsumeIntegralInRange<char32_t>(0x80, 0x10FFFF);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  murvo::KeyDecoder decoder{murvo::NcursesKeyCodes()};
  std::vector<murvo::KeyString> keys;
  while (input.remaining_bytes() > 0) {
    keys.clear();
    const bool was_pending = decoder.pending();
    switch (input.ConsumeIntegralInRange(0, 4)) {
      case 0:
      case 1: {
        const char32_t c = NextCharacter(input);
        decoder.Feed(TerminalInput::Char(c), keys);
        MURVO_INVARIANT(keys.size() <= 2);
        if (!was_pending && c < 128 && c != 27 && c != 0 && c != 127) {
          MURVO_INVARIANT(keys.size() == 1 &&
                          keys[0] == murvo::CharacterKey(static_cast<std::uint8_t>(c)));
        }
        break;
      }
      case 2: {
        const int code = input.ConsumeBool() ? input.ConsumeIntegralInRange(KEY_MIN, KEY_MAX)
                                             : input.ConsumeIntegral<int>();
        decoder.Feed(TerminalInput::Code(code), keys);
        MURVO_INVARIANT(keys.size() <= 2);
        break;
      }
      case 3:
        decoder.FeedPause(keys);
        MURVO_INVARIANT(keys.size() <= 1);
        MURVO_INVARIANT(!decoder.pending());
        break;
      case 4: {
        const int code = input.ConsumeIntegralInRange(KEY_MAX + 1, KEY_MAX + 200);
        const murvo::KeyString taught = murvo::ExtendedKey(input.ConsumeIntegral<std::uint8_t>());
        decoder.MapKeyCode(code, taught);
        if (!decoder.pending()) {
          decoder.Feed(TerminalInput::Code(code), keys);
          MURVO_INVARIANT(keys.size() == 1 && keys[0] == taught);
        }
        break;
      }
    }
    for (const murvo::KeyString& key : keys) MURVO_INVARIANT(IsPcKey(key));
  }
  return 0;
}
