/*
 * Checks the format table and what is built on it: detection by content, name and size, refusals
 * of wrongly saved text, option names, the fit to 256 colours, and whole conversions. The first
 * tests call the library functions on bytes in memory. The PaletteRoundTrip tests run tool
 * commands on files and then the editor's ChangePalette, with the fixture's game_ as the reference
 * for the final murvo.exe. One test walks PaletteFormats(), so a new row is covered by its loop,
 * while a new writable format also changes the literal list at its end.
 */
#include "tools/palettes/palette_format.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "patches/palette_import.hpp"
#include "patches/test_rig.hpp"
#include "tools/commands/commands.hpp"
#include "tools/palettes/gpl_palette.hpp"
#include "tools/palettes/jasc_palette.hpp"
#include "tools/palettes/palette_test_support.hpp"
#include "tools/palettes/png_palette.hpp"
#include "tools/palettes/raw_palette.hpp"

using namespace std::string_literals;

namespace murvo::tool {
namespace {

using palette_testing::Refusal;

ByteString Named(PaletteFormat format) {
  return ByteString(PaletteFormatName(format));
}

TEST(PaletteFormat, ContentFirstThenTheName) {
  const GameColours colours = palette_testing::Distinct();
  // Bytes of 64 and of 63 sit on either side of the 6-bit limit: the first file cannot be VGA, the
  // second may be VGA or ACT.
  const ByteString bright(768, '\x40');
  const ByteString dark(768, '\x3F');
  // Literals holding a zero byte carry the s suffix, which keeps the zero and what follows; a
  // plain literal would be cut there. The dark bytes plus four more make 772, a size that says ACT
  // even under a .pal name.
  const struct {
    ByteString bytes;
    const char* name;
    const char* format;
  } cases[] = {
      {EncodeRiffPalette(colours), "a.gpl", "riff"},   // content outweighs the name
      {EncodeJascPalette(colours), "a.pal", "jasc"},   // .pal shared by RIFF and JASC-PAL
      {"\xEF\xBB\xBFJASC-PAL\r\n0100"s, "x", "jasc"},  // a byte order mark
      {EncodeGplPalette(colours, "x"), "a.act", "gpl"},
      {"GIMP Palette \r\n"s, "a", "gpl"},
      {EncodePngPalette(colours), "a.pal", "png"},
      {"MZ\x90\x00"s, "GAME.BIN", "exe"},
      {"anything", "MURVO.EXE", "exe"},
      {"anything", "x.Gpl", "gpl"},  // the reader then refuses it, naming its line
      {"anything", "x.PNG", "png"},
      {dark, "dark.act", "act"},
      {dark, "dark.VGA", "vga"},
      {bright, "bright.pal", "act"},  // above 63: no VGA palette
      {bright, "bright", "act"},
      {dark + "\x00\x10\xFF\xFF"s, "x.pal", "act"},
      {"not a palette", "x.pal", "riff"},  // refused by the RIFF reader: "not a RIFF file"
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Named(DetectPaletteFormat(c.bytes, c.name)), c.format) << c.name;
  }
  EXPECT_EQ(Refusal([&] { DetectPaletteFormat(dark, "dark.pal"); }),
            "768 bytes of values from 0 to 63: a raw VGA palette or a dark Photoshop ACT one; "
            "say which with --from vga or --from act");
  EXPECT_EQ(Refusal([&] { DetectPaletteFormat("colours", "notes.txt"); }),
            "not a palette format that its content or name tells; name it with --from (riff, "
            "jasc, gpl, act, vga, png, exe)");
}

// The text in UTF-16, little end first (as Windows saves "Unicode"), or big end first.
ByteString Utf16(std::string_view ascii, bool little_end_first) {
  ByteString text;
  for (const char c : ascii) {
    // Braces build a string of the two characters listed; parentheses would read them as a count
    // and a fill. 'J' (0x4A) becomes 4A 00 or 00 4A.
    text += little_end_first ? ByteString{c, '\0'} : ByteString{'\0', c};
  }
  return text;
}

TEST(PaletteFormat, ATextPaletteSavedInAnotherFormIsToldAsSuch) {
  const GameColours colours = palette_testing::Distinct();
  const ByteString jasc = EncodeJascPalette(colours);
  const ByteString gpl = EncodeGplPalette(colours, "x");
  const std::string jasc_utf16 =
      "a \"JASC-PAL\" palette in UTF-16 text; save it as UTF-8 or ASCII, the text the tool reads";
  const std::string gpl_utf16 =
      "a \"GIMP Palette\" palette in UTF-16 text; save it as UTF-8 or ASCII, the text the tool "
      "reads";
  const std::string jasc_cr =
      "a \"JASC-PAL\" palette whose lines end in a carriage return alone (an old Mac file); "
      "save it with lines that end in LF or CR LF";
  // JASC-PAL is written with CR LF, so erasing LF leaves CR alone; the GIMP writer ends its lines
  // with LF alone, so there LF has to be replaced.
  ByteString jasc_cr_only = jasc;
  std::erase(jasc_cr_only, '\n');
  ByteString gpl_cr_only = gpl;
  std::replace(gpl_cr_only.begin(), gpl_cr_only.end(), '\n', '\r');
  const struct {
    ByteString bytes;
    PaletteFormat format;
    std::string message;
  } cases[] = {
      {"\xFF\xFE"s + Utf16(jasc, true), PaletteFormat::kJasc, jasc_utf16},
      {"\xFE\xFF"s + Utf16(jasc, false), PaletteFormat::kJasc, jasc_utf16},
      {Utf16(jasc, true), PaletteFormat::kJasc, jasc_utf16},
      {"\xFF\xFE"s + Utf16(gpl, true), PaletteFormat::kGpl, gpl_utf16},
      {jasc_cr_only, PaletteFormat::kJasc, jasc_cr},
      {gpl_cr_only, PaletteFormat::kGpl,
       "a \"GIMP Palette\" palette whose lines end in a carriage return alone (an old Mac "
       "file); save it with lines that end in LF or CR LF"},
  };
  for (const auto& c : cases) {
    // By the name a .pal goes by (RIFF), by its own name, and by --from.
    EXPECT_EQ(Refusal([&] { DetectPaletteFormat(c.bytes, "a.pal"); }), c.message);
    // A .gpl name does not turn the message for a JASC-PAL file into one about GIMP, because the
    // text check precedes the name. DecodePalette skips detection, so the readers must find the
    // same problem themselves.
    EXPECT_EQ(Refusal([&] { DetectPaletteFormat(c.bytes, "a.gpl"); }), c.message);
    EXPECT_EQ(Refusal([&] { DecodePalette(c.format, c.bytes); }), c.message);
  }
}

TEST(PaletteFormat, NamesOfTheOptions) {
  for (const char* name : {"riff", "jasc", "gpl", "act", "vga", "png", "exe"}) {
    const std::optional<PaletteFormat> format = PaletteFormatNamed(name);
    ASSERT_TRUE(format) << name;
    EXPECT_EQ(PaletteFormatName(*format), name);
    EXPECT_EQ(IsWritable(*format), std::string_view(name) != "exe");
  }
  EXPECT_FALSE(PaletteFormatNamed("RIFF"));
  EXPECT_FALSE(PaletteFormatNamed("pal"));
  EXPECT_EQ(PaletteFormatOfName("out.PAL"), PaletteFormat::kRiff);
  EXPECT_EQ(PaletteFormatOfName("out.txt"), std::nullopt);
  EXPECT_EQ(PaletteFormatOfName(".png"), PaletteFormat::kPng);
}

// Each row of the format table is whole: what its writer writes, under its extension, is
// told as that format and read back as the colours written; every list of formats that a
// message or the help gives names it.
TEST(PaletteFormat, EveryRowReadsWhatItWritesAndIsListed) {
  GameColours colours{};  // the game's 6-bit values in 8 bits, which every format keeps
  for (std::size_t k = 0; k < colours.size(); ++k) {
    // Repeats the top two of the six bits at the bottom, so 0 stays 0 and 63 becomes 252 + 3 =
    // 255, while a shift right by 2 gives the 6-bit value back. Index 70 takes 6, 57 and 17, which
    // become 24, 231 and 69.
    const auto six = [](std::size_t v) { return static_cast<std::uint8_t>((v << 2) | (v >> 4)); };
    colours[k] = {six(k % 64), six(63 - k % 64), six(k / 4)};
  }
  std::vector<std::string_view> names;
  for (const PaletteFormatEntry& row : PaletteFormats()) {
    names.push_back(row.name);
    EXPECT_EQ(PaletteFormatNamed(row.name), row.format) << row.name;
    EXPECT_EQ(IsWritable(row.format), row.encode != nullptr) << row.name;
    EXPECT_EQ(IsText(row.format), row.text) << row.name;
    const std::string listed(row.name);
    EXPECT_NE(PaletteFormatList(true).find(listed), std::string::npos) << row.name;
    EXPECT_NE(DescribedPaletteFormats().find(listed + " (" + std::string(row.description) + ")"),
              std::string::npos)
        << row.name;
    // Compares two truths, so a text row left out and a binary row listed both fail.
    EXPECT_EQ(TextPaletteFormatList().find(listed) != std::string::npos, row.text) << row.name;
    if (row.encode == nullptr) continue;
    EXPECT_NE(PaletteFormatList(false).find(listed), std::string::npos) << row.name;
    const ByteString written = EncodePalette(row.format, colours, "x");
    if (row.recognise != nullptr) {
      EXPECT_TRUE(row.recognise(written)) << row.name;
    }
    const std::string path = "palette" + std::string(row.extension);
    EXPECT_EQ(DetectPaletteFormat(written, path), row.format) << row.name;
    const std::vector<Colour> read = DecodePalette(row.format, written);
    EXPECT_TRUE(std::equal(read.begin(), read.end(), colours.begin(), colours.end())) << row.name;
  }
  // Sorting brings equal names together for adjacent_find. A duplicate would leave the later row
  // out of reach, as PaletteFormatNamed stops at the first match.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
  EXPECT_EQ(PaletteFormatList(false, " "), "riff jasc gpl act vga png");
  EXPECT_EQ(TextPaletteFormatList(), "jasc and gpl");
}

TEST(PaletteFormat, FewerColoursFilledWithBlackMoreNeedFirst256) {
  std::vector<Colour> colours(16, Colour{9, 9, 9});
  GamePalette palette = FitToGame(colours, false);
  EXPECT_EQ(palette.colours[15], (Colour{9, 9, 9}));
  EXPECT_EQ(palette.colours[16], (Colour{0, 0, 0}));
  EXPECT_EQ(palette.colours[255], (Colour{0, 0, 0}));
  EXPECT_EQ(palette.note, "16 colours; colours 16 to 255 filled with black");
  // The edges of the wording: 255 colours leave a single index to fill, and 256 leave nothing to
  // say, so there is no note.
  EXPECT_EQ(FitToGame(std::vector<Colour>(1), false).note,
            "1 colour; colours 1 to 255 filled with black");
  EXPECT_EQ(FitToGame(std::vector<Colour>(255), false).note,
            "255 colours; colour 255 filled with black");
  EXPECT_EQ(FitToGame(std::vector<Colour>(256), false).note, std::nullopt);

  colours.assign(300, Colour{1, 1, 1});
  // Marks the last index that is kept, so a cut one colour too early would show.
  colours[255] = {2, 2, 2};
  EXPECT_EQ(Refusal([&] { FitToGame(colours, false); }),
            "300 colours, more than the game's 256; --first-256 keeps the first 256");
  palette = FitToGame(colours, true);
  EXPECT_EQ(palette.colours[255], (Colour{2, 2, 2}));
  EXPECT_EQ(palette.note, "300 colours; the first 256 kept, 44 dropped (--first-256)");
  EXPECT_EQ(Refusal([&] { FitToGame({}, true); }), "a palette without colours");
}

// The promise to modders: the game's palette, written out in any format and converted
// through any others, comes back into murvo.exe byte for byte through the editor's own
// "Change palettte". Everything runs as the tool's commands on real files.
class PaletteRoundTrip : public murvo::testing::PatchTest {
 protected:
  PaletteRoundTrip() {
    // The block's position counts from 1, hence the - 1 wherever it is used as an index. The fill
    // 0x5A is 90, above any 6-bit value, and lies on both sides of the block, so a stray write
    // there changes the file.
    game_ = ByteString(kPaletteBlockPosition + kPaletteBlockSize + 500, '\x5A');
    for (std::size_t i = 0; i < kPaletteBlockSize; ++i) {  // every 6-bit value, scattered
      game_[kPaletteBlockPosition - 1 + i] =
          AsChar(static_cast<std::uint8_t>((i * 37 + i / 5) % 64));
    }
    MakeFile("murvo.exe", game_);
  }

  void Tool(std::vector<std::string_view> args) {
    std::ostringstream out;
    std::ostringstream err;
    // ASSERT_EQ leaves only this helper, not the test that called it, so later steps still run
    // after a failure.
    ASSERT_EQ(RunTool(args, out, err), kExitSuccess) << err.str();
    EXPECT_EQ(err.str(), "");
  }

  // Blanks the block, then imports the file with the editor.
  void ImportWithTheEditor(const std::string& name) {
    ByteString blank = game_;
    // Without this, an import that wrote nothing would still leave a matching file.
    blank.replace(kPaletteBlockPosition - 1, kPaletteBlockSize, kPaletteBlockSize, '\x01');
    MakeFile("murvo.exe", blank);
    keys_.TypeText(name + "\r");
    ChangePalette(console_, channels_);
    channels_.CloseAll();
    EXPECT_EQ(Row(11), "Palette changed");
    // Testing the comparison as a truth makes a failure print the name, not two binaries. A
    // passing import has restored murvo.exe, so the next format exports from the same bytes.
    EXPECT_TRUE(FileBytes("murvo.exe") == game_) << name;
  }

  ByteString game_;
};

TEST_F(PaletteRoundTrip, ThroughEachFormatAndBack) {
  for (const char* format : {"riff", "jasc", "gpl", "act", "vga", "png"}) {
    const std::string exported = std::string("exported.") + format;
    Tool({"palette-export", "--format", format, "-o", exported});
    Tool({"palette-convert", exported, "--from", format, "-o", "back.pal"});
    ImportWithTheEditor("back.pal");
  }
}

TEST_F(PaletteRoundTrip, ThroughEveryFormatInTurnToldByContent) {
  Tool({"palette-export", "-o", "0.pal"});
  // Files 1 and 7 have no extension: --to picks what is written, and 1 must then be told by its
  // content.
  Tool({"palette-convert", "0.pal", "--to", "jasc", "-o", "1"});
  Tool({"palette-convert", "1", "-o", "2.gpl"});
  Tool({"palette-convert", "2.gpl", "-o", "3.png"});
  Tool({"palette-convert", "3.png", "-o", "4.act"});
  Tool({"palette-convert", "4.act", "-o", "5.vga"});
  // 5.vga has no signature, so its name has to tell it from ACT.
  Tool({"palette-convert", "5.vga", "-o", "6.PAL"});
  Tool({"palette-convert", "murvo.exe", "--to", "riff", "-o", "7"});
  // Six conversions in a row, and the direct one from murvo.exe, must give the very bytes of the
  // first export.
  EXPECT_EQ(FileBytes("6.PAL"), FileBytes("0.pal"));
  EXPECT_EQ(FileBytes("7"), FileBytes("0.pal"));
  ImportWithTheEditor("6.PAL");
}

}  // namespace
}  // namespace murvo::tool
