#include "terminal/glyph_encoding.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "text/cp437.hpp"

namespace murvo {
namespace {

// Character sets as the C library would convert to them, small enough to see whole.
std::optional<std::string> Latin1(char32_t glyph) {
  // Latin-1 byte values equal the first 256 code points, so the cast is the whole conversion:
  // U+00E9 becomes 0xE9.
  if (glyph > 0xFF) return std::nullopt;
  return std::string(1, static_cast<char>(glyph));
}
std::optional<std::string> Ascii(char32_t glyph) {
  if (glyph > 0x7F) return std::nullopt;
  return std::string(1, static_cast<char>(glyph));
}
// Like KOI8-R, whose lines lie at 0x80-0x9F, where an 8-bit terminal sees C1 controls.
std::optional<std::string> LinesInC1(char32_t glyph) {
  // U+2500 is the glyph of byte 0xC4 and U+00B0 that of 0xF8. Both answers are a single byte, so
  // only the control check in ForCharacterSet can turn them down.
  if (glyph == U'\u2500') return std::string("\x80");
  if (glyph == U'\u00B0') return std::string("\x9C");
  return Ascii(glyph);
}
// Like EUC-JP: the lines and Greek letters exist, but two bytes wide (and often two columns).
std::optional<std::string> TwoByteLetters(char32_t glyph) {
  if (glyph < 0x80) return Ascii(glyph);
  // The same pair serves every glyph outside ASCII, because ForCharacterSet rejects it on its
  // length before looking at the bytes.
  return std::string("\xA8\xA1");
}

// Each character is paired with itself, so a line-drawing character found here is sent unchanged
// between the two switches.
const AlternateCharacters kXterm{"``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\033(0",
                                 "\033(B"};
// The leading pairs for + , - . and 0 are never looked up, since AlternateSetCharacter returns
// none of those characters.
const AlternateCharacters kScreen{
    "++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\016", "\017"};
const AlternateCharacters kNone{};

struct Case {
  const char* name;
  CharacterEncoder encode;
  // Points at one of the constants above, which outlive every copy of the case that the test
  // framework makes.
  const AlternateCharacters* alternate;
  std::uint8_t byte;
  // The complete sequence expected, including the switch in and out when the glyph is line
  // drawing.
  std::string bytes;
  GlyphEncoding::Way way;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a failure would dump the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class GlyphWay : public ::testing::TestWithParam<Case> {};

TEST_P(GlyphWay, Sent) {
  const Case& c = GetParam();
  const GlyphEncoding encoding = GlyphEncoding::ForCharacterSet(c.encode, *c.alternate);
  // The text already in the string must survive, which shows that Append adds to its target and
  // does not overwrite it.
  std::string out = "<";
  encoding.Append(c.byte, out);
  EXPECT_EQ(out, "<" + c.bytes);
  EXPECT_EQ(encoding.Size(c.byte), c.bytes.size());
  EXPECT_EQ(encoding.WayOf(c.byte), c.way);
}

using Way = GlyphEncoding::Way;
// The pound sign, 0x9C, shows the order of choice: Latin-1 has it, so 0xA3 goes out although xterm
// could draw it; ASCII lacks it, so it becomes '}' between the switches. The case names become
// test names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Glyph, GlyphWay,
    ::testing::Values(
        Case{"pointer_in_latin1", Latin1, &kXterm, 0xAF, "\xBB", Way::kCharacterSet},
        Case{"e_acute_in_latin1", Latin1, &kXterm, 0x82, "\xE9", Way::kCharacterSet},
        Case{"pound_in_latin1", Latin1, &kXterm, 0x9C, "\xA3", Way::kCharacterSet},
        Case{"no_break_space_in_latin1", Latin1, &kXterm, 0xFF, "\xA0", Way::kCharacterSet},
        Case{"letter", Latin1, &kXterm, 'A', "A", Way::kCharacterSet},
        Case{"byte_0_blank", Latin1, &kXterm, 0, " ", Way::kCharacterSet},
        Case{"line_xterm", Latin1, &kXterm, 0xC4, "\033(0q\033(B", Way::kAlternateSet},
        Case{"double_line_drawn_single", Latin1, &kXterm, 0xCD, "\033(0q\033(B",
             Way::kAlternateSet},
        Case{"double_corner_drawn_single", Latin1, &kXterm, 0xC9, "\033(0l\033(B",
             Way::kAlternateSet},
        Case{"less_equal_xterm", Latin1, &kXterm, 0xF3, "\033(0y\033(B", Way::kAlternateSet},
        // Listed by some descriptions, drawn by few terminals.
        Case{"block_screen", Latin1, &kScreen, 0xDB, "#", Way::kStandIn},
        Case{"arrow_screen", Latin1, &kScreen, 0x1A, ">", Way::kStandIn},
        Case{"shade_screen", Latin1, &kScreen, 0xB2, "\016a\017", Way::kAlternateSet},
        Case{"alpha", Latin1, &kXterm, 0xE0, "a", Way::kStandIn},
        Case{"smiley", Latin1, &kXterm, 0x01, "o", Way::kStandIn},
        Case{"house", Latin1, &kXterm, 0x7F, "^", Way::kStandIn},
        Case{"pointer_in_ascii", Ascii, &kXterm, 0xAF, ">", Way::kStandIn},
        Case{"e_acute_in_ascii", Ascii, &kXterm, 0x82, "e", Way::kStandIn},
        Case{"pound_in_ascii_xterm", Ascii, &kXterm, 0x9C, "\033(0}\033(B", Way::kAlternateSet},
        Case{"degree_in_ascii_screen", Ascii, &kScreen, 0xF8, "\016f\017", Way::kAlternateSet},
        Case{"line_without_alternate_set", Latin1, &kNone, 0xC4, "-", Way::kStandIn},
        Case{"double_line_without_alternate_set", Latin1, &kNone, 0xCD, "=", Way::kStandIn},
        Case{"corner_without_alternate_set", Latin1, &kNone, 0xDA, "+", Way::kStandIn},
        Case{"vertical_without_alternate_set", Latin1, &kNone, 0xBA, "|", Way::kStandIn},
        Case{"line_not_sent_as_c1", LinesInC1, &kXterm, 0xC4, "\033(0q\033(B", Way::kAlternateSet},
        Case{"degree_not_sent_as_c1", LinesInC1, &kNone, 0xF8, "o", Way::kStandIn},
        Case{"two_byte_line_not_sent", TwoByteLetters, &kXterm, 0xB3, "\033(0x\033(B",
             Way::kAlternateSet},
        Case{"two_byte_letter_not_sent", TwoByteLetters, &kXterm, 0x81, "u", Way::kStandIn}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

TEST(GlyphEncoding, NoGlyphSendsAControlOfItsOwn) {
  // Controls appear only inside the alternate set's own switch.
  for (const AlternateCharacters* alternate : {&kXterm, &kScreen, &kNone}) {
    for (const CharacterEncoder& encode :
         {CharacterEncoder(Latin1), CharacterEncoder(Ascii), CharacterEncoder(LinesInC1)}) {
      const GlyphEncoding encoding = GlyphEncoding::ForCharacterSet(encode, *alternate);
      for (int byte = 0; byte < 256; ++byte) {
        std::string out;
        encoding.Append(static_cast<std::uint8_t>(byte), out);
        if (encoding.WayOf(static_cast<std::uint8_t>(byte)) == Way::kAlternateSet) {
          // The exact length proves that one character lies between the switches, and stops the
          // test before substr could start past the end.
          ASSERT_EQ(out.size(), alternate->enter.size() + 1 + alternate->leave.size());
          ASSERT_TRUE(out.starts_with(alternate->enter) && out.ends_with(alternate->leave));
          out = out.substr(alternate->enter.size(), 1);
        }
        ASSERT_EQ(out.size(), 1U) << "byte " << byte;
        const auto sent = static_cast<unsigned char>(out[0]);
        // What may pass is 0x20 to 0x7E and 0xA0 to 0xFF. The unsigned cast matters: where char is
        // signed, 0xE9 would be negative and fail the first comparison.
        EXPECT_TRUE(sent >= 0x20 && sent != 0x7F && (sent < 0x80 || sent > 0x9F))
            << "byte " << byte << " sends " << static_cast<int>(sent);
      }
    }
  }
}

TEST(GlyphEncoding, AlternateSetOnlyWhereUsed) {
  EXPECT_TRUE(GlyphEncoding::ForCharacterSet(Latin1, kXterm).UsesAlternateSet());
  EXPECT_FALSE(GlyphEncoding::ForCharacterSet(Latin1, kNone).UsesAlternateSet());
  EXPECT_FALSE(GlyphEncoding().UsesAlternateSet());
  // A switch too long to keep beside the glyph: the stand-in rather than half a switch.
  const AlternateCharacters padded{kXterm.pairs, std::string(11, 'P'), "\033(B"};
  const GlyphEncoding encoding = GlyphEncoding::ForCharacterSet(Latin1, padded);
  EXPECT_EQ(encoding.WayOf(0xC4), Way::kStandIn);
  // The flag is raised only after a successful Store, so a description whose switches never fit
  // leaves it down.
  EXPECT_FALSE(encoding.UsesAlternateSet());
}

TEST(GlyphEncoding, Utf8IsEveryGlyph) {
  const GlyphEncoding utf8;
  for (int byte = 0; byte < 256; ++byte) {
    std::string expected;
    // This is the function the constructor itself uses, so the test covers storing and replaying
    // the bytes, and that none is too long for its entry. It appends, hence a fresh string for
    // each byte.
    AppendCp437Utf8(static_cast<std::uint8_t>(byte), expected);
    std::string out;
    utf8.Append(static_cast<std::uint8_t>(byte), out);
    EXPECT_EQ(out, expected) << "byte " << byte;
    EXPECT_EQ(utf8.WayOf(static_cast<std::uint8_t>(byte)), Way::kCharacterSet);
  }
}

TEST(AsciiStandIn, PrintableAsciiForEveryGlyph) {
  for (int byte = 0; byte < 256; ++byte) {
    const char stand_in = AsciiStandIn(static_cast<std::uint8_t>(byte));
    EXPECT_TRUE(std::isprint(static_cast<unsigned char>(stand_in)) != 0) << "byte " << byte;
    // 0x7F is left out because it has a glyph of its own in CP437, for which '^' stands in.
    if (byte >= 0x20 && byte < 0x7F) {
      EXPECT_EQ(stand_in, static_cast<char>(byte));
    }
  }
}

// Samples spread over the rows catch a shifted entry, which the size check on the table would miss
// if one character were dropped and another added elsewhere. For example, 0xCD is row 12, column
// 13, which holds '='.
TEST(AsciiStandIn, LooksLikeTheGlyph) {
  const std::pair<std::uint8_t, char> cases[] = {
      {0x00, ' '}, {0x10, '>'}, {0x11, '<'}, {0x18, '^'}, {0x19, 'v'}, {0x80, 'C'}, {0x82, 'e'},
      {0x8E, 'A'}, {0x9B, 'c'}, {0x9C, 'L'}, {0xA8, '?'}, {0xAE, '<'}, {0xAF, '>'}, {0xB0, '#'},
      {0xB3, '|'}, {0xBA, '|'}, {0xC4, '-'}, {0xCD, '='}, {0xC5, '+'}, {0xDA, '+'}, {0xBC, '+'},
      {0xDB, '#'}, {0xE1, 'B'}, {0xE3, 'p'}, {0xF1, '+'}, {0xF2, '>'}, {0xF3, '<'}, {0xF6, '/'},
      {0xF8, 'o'}, {0xFD, '2'}, {0xFE, '#'}, {0xFF, ' '},
  };
  for (const auto& [byte, stand_in] : cases) {
    // The cast prints a number; a std::uint8_t would be streamed as a character.
    EXPECT_EQ(AsciiStandIn(byte), stand_in) << "byte " << static_cast<int>(byte);
  }
}

TEST(AlternateSetCharacter, LinesAndNothingElse) {
  EXPECT_EQ(AlternateSetCharacter(0xC4), 'q');
  EXPECT_EQ(AlternateSetCharacter(0xB3), 'x');
  EXPECT_EQ(AlternateSetCharacter(0xBC), 'j');
  EXPECT_EQ(AlternateSetCharacter(0xCE), 'n');
  // The argument is a screen byte and not a VT100 name: 'q' is the plain letter 0x71, though the
  // same character is the result for 0xC4.
  EXPECT_EQ(AlternateSetCharacter('q'), std::nullopt);
  EXPECT_EQ(AlternateSetCharacter(0x82), std::nullopt);
  EXPECT_EQ(AlternateSetCharacter(0xAF), std::nullopt);
}

}  // namespace
}  // namespace murvo
