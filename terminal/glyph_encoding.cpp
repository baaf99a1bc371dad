#include "terminal/glyph_encoding.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "text/cp437.hpp"

namespace murvo {

namespace {

// By rows of 16 bytes; bytes 32 to 126 are ASCII already.
constexpr std::string_view kStandIns =
    " oo******oo*****"
    "><|!PS-|^v><L-^v"
    " !\"#$%&'()*+,-./"
    "0123456789:;<=>?"
    "@ABCDEFGHIJKLMNO"
    "PQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmno"
    "pqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--//!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutFOOd8fen"
    "=+><()/~o..vn2# ";
static_assert(kStandIns.size() == 256);

// The VT100 line-drawing characters by the glyphs they draw. Only those of the DEC special
// graphics set, which every terminal that has the set draws: the block and the arrows that
// some descriptions also list (0 + , - .) come out as plain characters in GNU screen.
constexpr std::pair<std::uint8_t, char> kAlternateSet[] = {
    {0xB0, 'a'}, {0xB1, 'a'}, {0xB2, 'a'},                                         // shades
    {0xB3, 'x'}, {0xBA, 'x'}, {0xC4, 'q'}, {0xCD, 'q'},                            // lines
    {0xDA, 'l'}, {0xC9, 'l'}, {0xD5, 'l'}, {0xD6, 'l'},                            // top left
    {0xBF, 'k'}, {0xBB, 'k'}, {0xB7, 'k'}, {0xB8, 'k'},                            // top right
    {0xC0, 'm'}, {0xC8, 'm'}, {0xD3, 'm'}, {0xD4, 'm'},                            // bottom left
    {0xD9, 'j'}, {0xBC, 'j'}, {0xBD, 'j'}, {0xBE, 'j'},                            // bottom right
    {0xC3, 't'}, {0xCC, 't'}, {0xC6, 't'}, {0xC7, 't'},                            // tee right
    {0xB4, 'u'}, {0xB9, 'u'}, {0xB5, 'u'}, {0xB6, 'u'},                            // tee left
    {0xC1, 'v'}, {0xCA, 'v'}, {0xCF, 'v'}, {0xD0, 'v'},                            // tee up
    {0xC2, 'w'}, {0xCB, 'w'}, {0xD1, 'w'}, {0xD2, 'w'},                            // tee down
    {0xC5, 'n'}, {0xCE, 'n'}, {0xD7, 'n'}, {0xD8, 'n'},                            // cross
    {0x04, '`'}, {0xF8, 'f'}, {0xF1, 'g'}, {0xF3, 'y'}, {0xF2, 'z'}, {0xE3, '{'},  // signs
    {0x9C, '}'}, {0xF9, '~'}, {0xFA, '~'},                                         // signs
};

// What an 8-bit terminal executes instead of showing: C0, DEL and C1.
bool IsControl(unsigned char byte) {
  return byte < 0x20 || (byte >= 0x7F && byte <= 0x9F);
}

// The terminal's character for a VT100 line-drawing one, when its acsc has it.
std::optional<char> TerminalCharacter(const std::string& pairs, char vt100) {
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
    if (pairs[i] == vt100) return pairs[i + 1];
  }
  return std::nullopt;
}

}  // namespace

GlyphEncoding::GlyphEncoding() {
  for (int byte = 0; byte < 256; ++byte) {
    std::string utf8;
    AppendCp437Utf8(static_cast<std::uint8_t>(byte), utf8);
    Store(utf8, Way::kCharacterSet, entries_[static_cast<std::size_t>(byte)]);
  }
}

GlyphEncoding GlyphEncoding::ForCharacterSet(const CharacterEncoder& encode,
                                             const AlternateCharacters& alternate) {
  GlyphEncoding encoding;
  const bool has_alternate =
      !alternate.pairs.empty() && !alternate.enter.empty() && !alternate.leave.empty();
  for (int value = 0; value < 256; ++value) {
    const auto byte = static_cast<std::uint8_t>(value);
    Entry& entry = encoding.entries_[byte];
    const std::optional<std::string> own = encode(Cp437Glyph(byte));
    if (own && own->size() == 1 && !IsControl(static_cast<unsigned char>((*own)[0]))) {
      Store(*own, Way::kCharacterSet, entry);
      continue;
    }
    const std::optional<char> vt100 = AlternateSetCharacter(byte);
    const std::optional<char> drawn =
        has_alternate && vt100 ? TerminalCharacter(alternate.pairs, *vt100) : std::nullopt;
    if (drawn && !IsControl(static_cast<unsigned char>(*drawn)) &&
        Store(alternate.enter + *drawn + alternate.leave, Way::kAlternateSet, entry)) {
      // Back in the normal set after every glyph: the terminal is never left drawing lines,
      // whatever comes next.
      encoding.uses_alternate_set_ = true;
      continue;
    }
    Store(std::string(1, AsciiStandIn(byte)), Way::kStandIn, entry);
  }
  return encoding;
}

bool GlyphEncoding::Store(const std::string& bytes, Way way, Entry& entry) {
  if (bytes.size() > kMostBytes) return false;
  std::copy(bytes.begin(), bytes.end(), entry.bytes.begin());
  entry.size = static_cast<std::uint8_t>(bytes.size());
  entry.way = way;
  return true;
}

std::optional<char> AlternateSetCharacter(std::uint8_t byte) {
  for (const auto& [glyph, vt100] : kAlternateSet) {
    if (glyph == byte) return vt100;
  }
  return std::nullopt;
}

char AsciiStandIn(std::uint8_t byte) {
  return kStandIns[byte];
}

}  // namespace murvo
