/*
 * Converts between code page 437 bytes and UTF-8 with backslash escapes, and restores UTF-8 that
 * was misread as Windows-1252. Cp437ToUtf8 asks Cp437Byte, the lookup that Utf8ToCp437 reads with,
 * whether a glyph leads back to its byte, which is what keeps the round trip exact. MisreadUtf8
 * rebuilds the earlier bytes and accepts them if Utf8ToCp437 can convert them.
 */
#include "tools/text/cp437_text.hpp"

#include "text/cp437.hpp"
#include "text/hex_digits.hpp"
#include "text/utf8.hpp"

namespace murvo::tool {

namespace {

// The byte that Windows-1252 shows as `c` (Latin-1 for what it leaves alone), or nothing.
std::optional<std::uint8_t> Windows1252Byte(char32_t c) {
  static constexpr char32_t kHighRow[32] = {
      0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  for (std::uint8_t i = 0; i < 32; ++i) {
    if (kHighRow[i] == c) return static_cast<std::uint8_t>(0x80 + i);
  }
  // The row is searched first, then low values stand for themselves. U+2020 gives 0x86 from the
  // row, and U+0086 gives 0x86 here, as Latin-1 would have it.
  if (c <= 0xFF) return static_cast<std::uint8_t>(c);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> MisreadUtf8(std::string_view text) {
  std::string original;
  bool beyond_ascii = false;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto c = NextUtf8(text, at);
    if (!c) return std::nullopt;
    const auto byte = Windows1252Byte(*c);
    if (!byte) return std::nullopt;
    // Plain ASCII is the same under either reading, so without this flag any ordinary text would
    // be reported as misread.
    beyond_ascii = beyond_ascii || *byte >= 0x80;
    original += AsChar(*byte);
  }
  // A text read wrongly is UTF-8 again once its bytes are put back, and means something here.
  if (!beyond_ascii || !Utf8ToCp437(original)) return std::nullopt;
  return original;
}

std::string Cp437ToUtf8(ByteView bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::uint8_t byte = ByteAt(bytes, i);
    const char32_t glyph = Cp437Glyph(byte);
    // Tested before the glyph, because a single backslash in the output would be read back as the
    // start of an escape.
    if (byte == '\\') {
      out += "\\\\";
    } else if (Cp437Byte(glyph) == byte) {
      AppendCp437Utf8(byte, out);
    } else {
      out += "\\x" + Hex(byte, 2);
    }
  }
  return out;
}

// A failure returns no bytes, just as an empty text does, so `error.message` is what tells the two
// apart.
ByteString Utf8ToCp437(std::string_view text, TextError& error) {
  ByteString bytes;
  std::size_t at = 0;
  while (at < text.size()) {
    // Looking at one byte is enough: UTF-8 never uses a byte below 0x80 inside a longer sequence.
    if (text[at] == '\\') {
      if (at + 1 < text.size() && text[at + 1] == '\\') {
        bytes += '\\';
        at += 2;
        continue;
      }
      // Exactly two hex digits are taken, and the size test keeps both inside the text. "\x41"
      // gives 4 * 16 + 1 = 65, and a following digit is ordinary text.
      if (at + 3 < text.size() && text[at + 1] == 'x' && HexDigitValue(text[at + 2]) >= 0 &&
          HexDigitValue(text[at + 3]) >= 0) {
        bytes += AsChar(static_cast<std::uint8_t>(HexDigitValue(text[at + 2]) * 16 +
                                                  HexDigitValue(text[at + 3])));
        at += 4;
        continue;
      }
      error.message =
          "a backslash must begin \\\\ or \\xNN (character " + std::to_string(at + 1) + ")";
      return {};
    }
    const std::size_t start = at;
    const auto c = NextUtf8(text, at);
    if (!c) {
      error.message = "not UTF-8 at byte " + std::to_string(start + 1);
      return {};
    }
    const auto byte = Cp437Byte(*c);
    if (!byte) {
      error.message = "U+" + Hex(static_cast<std::uint32_t>(*c), 4) +
                      " is not a code page 437 character (write it as \\xNN)";
      return {};
    }
    bytes += AsChar(*byte);
  }
  // Clears what an earlier call may have left, since an empty message is the sign of success that
  // the overload below tests.
  error.message.clear();
  return bytes;
}

std::optional<ByteString> Utf8ToCp437(std::string_view text) {
  TextError error;
  ByteString bytes = Utf8ToCp437(text, error);
  if (!error.message.empty()) return std::nullopt;
  return bytes;
}

}  // namespace murvo::tool
