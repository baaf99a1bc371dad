#pragma once
// Hexadecimal digits as every text of the program writes and reads them: the \xNN escapes,
// U+ code points, the sheets' record cells, the prompts' &H numbers.
#include <cstdint>
#include <string>

namespace murvo {

enum class HexLetters { kCapital, kSmall };

// The low `digits` hex digits (at most 8) of `value`, the most significant first.
void AppendHex(std::uint32_t value, int digits, std::string& out,
               HexLetters letters = HexLetters::kCapital);
std::string Hex(std::uint32_t value, int digits, HexLetters letters = HexLetters::kCapital);

// The value of one hex digit of either case; -1 for any other character.
constexpr int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace murvo
