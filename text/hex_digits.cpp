/*
 * AppendHex picks digits out of the value by shift and mask; Hex runs it on an empty string.
 */
#include "text/hex_digits.hpp"

namespace murvo {

void AppendHex(std::uint32_t value, int digits, std::string& out, HexLetters letters) {
  const char* const alphabet =
      letters == HexLetters::kCapital ? "0123456789ABCDEF" : "0123456789abcdef";
  // For 0x2591 and 4 digits the shifts are 12, 8, 4 and 0. More than 8 digits would shift by 32
  // bits or more, which is undefined.
  for (int i = digits - 1; i >= 0; --i) out += alphabet[(value >> (4 * i)) & 0xF];
}

std::string Hex(std::uint32_t value, int digits, HexLetters letters) {
  std::string text;
  AppendHex(value, digits, text, letters);
  return text;
}

}  // namespace murvo
