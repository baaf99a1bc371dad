#pragma once
// How a screen byte goes out to a terminal whose character set is the locale's: its glyph in
// that set where the set has it, else the terminal's line drawing (its alternate character
// set), else a fixed ASCII stand-in. Pure: the set comes in as a function that encodes one
// character, the alternate set as the description's strings. Built once, so that a frame
// appends each cell's bytes from a table.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace murvo {

// The terminal's alternate character set, from its description (acsc, smacs, rmacs). Any
// of them empty: the terminal has none.
struct AlternateCharacters {
  std::string pairs;  // acsc: a VT100 line-drawing character, then the terminal's own for it
  std::string enter;  // smacs
  std::string leave;  // rmacs
};

// The character a glyph encodes to in a character set, or nothing when the set lacks it.
using CharacterEncoder = std::function<std::optional<std::string>(char32_t glyph)>;

class GlyphEncoding {
 public:
  enum class Way { kCharacterSet, kAlternateSet, kStandIn };

  // Every glyph in UTF-8.
  GlyphEncoding();
  // For a character set other than UTF-8. A glyph is sent in it only as one byte that is no
  // control (C0, DEL, and C1, which an 8-bit terminal executes): a wider character may take
  // two columns, and the frame counts one per cell.
  static GlyphEncoding ForCharacterSet(const CharacterEncoder& encode,
                                       const AlternateCharacters& alternate);

  void Append(std::uint8_t byte, std::string& out) const {
    const Entry& entry = entries_[byte];
    out.append(entry.bytes.data(), entry.size);
  }
  std::size_t Size(std::uint8_t byte) const { return entries_[byte].size; }
  Way WayOf(std::uint8_t byte) const { return entries_[byte].way; }
  // True when some glyph goes through the alternate set, which the terminal may first need
  // to have enabled (enacs).
  bool UsesAlternateSet() const { return uses_alternate_set_; }

 private:
  // Room for the alternate set's switch in and out around one character: "\E(0" and "\E(B"
  // on xterm, 7 bytes. A glyph whose switch is longer is given its stand-in.
  static constexpr std::size_t kMostBytes = 14;
  struct Entry {
    std::array<char, kMostBytes> bytes{};
    std::uint8_t size = 0;
    Way way = Way::kCharacterSet;
  };
  static bool Store(const std::string& bytes, Way way, Entry& entry);

  std::array<Entry, 256> entries_{};
  bool uses_alternate_set_ = false;
};

// The VT100 line-drawing character (as acsc names it) that draws a byte's glyph; double
// lines are drawn single. Nothing for a glyph that has none.
std::optional<char> AlternateSetCharacter(std::uint8_t byte);

// The fixed ASCII character that stands in for a byte's glyph where neither the character
// set nor the terminal's line drawing has it: letters without their accents, lines as - | +
// and =, shades and blocks as #, arrows as < > ^ v.
char AsciiStandIn(std::uint8_t byte);

}  // namespace murvo
