/*
 * Drives the palette commands through the tool's own entry points, so that option parsing, file
 * reading and output are tested together. The first test stops at ParseCommandLine and needs no
 * files. The others make small input files, run the tool in-process through Tool, and compare the
 * exit status, the two output streams and the files left behind. Messages are compared word for
 * word, so rewording one in the commands means changing it here too.
 */
#include "tools/commands/palette_commands.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "patches/test_rig.hpp"
#include "tools/commands/commands.hpp"
#include "tools/palettes/gpl_palette.hpp"
#include "tools/palettes/jasc_palette.hpp"
#include "tools/palettes/palette_test_support.hpp"

namespace murvo::tool {
namespace {

TEST(PaletteOptions, TheUsageErrorsOfThePaletteOptions) {
  // Each line must fail in the parse alone, with exactly this text. --f is ambiguous because
  // --from, --format and --first-256 all begin with it, while --fr fits only --from and is named
  // in full in the message.
  const struct {
    std::vector<std::string_view> args;
    const char* message;
  } cases[] = {
      {{"palette-show", "--to", "gpl"}, "palette-show: takes no --to"},
      {{"palette-show", "--format=gpl"}, "palette-show: takes no --format"},
      {{"palette-export", "-o", "x", "--from", "gpl"}, "palette-export: takes no --from"},
      {{"palette-export", "-o", "x", "--first-256"}, "palette-export: takes no --first-256"},
      {{"cfg-check", "x", "--format", "riff"}, "cfg-check: takes no --format"},
      {{"weapons-export", "--fr", "riff"}, "weapons-export: takes no --from"},
      {{"palette-convert", "a", "-o", "b", "--to", "bmp"},
       "palette-convert: --to: unknown palette format 'bmp' (riff, jasc, gpl, act, vga, png)"},
      {{"palette-convert", "a", "-o", "b", "--from", "PAL"},
       "palette-convert: --from: unknown palette format 'PAL' (riff, jasc, gpl, act, vga, png, "
       "exe)"},
      {{"palette-export", "-o", "x", "--format", "exe"},
       "palette-export: --format: exe is a palette source only; the editor's \"Change "
       "palettte\" writes murvo.exe"},
      {{"palette-convert", "a", "-o", "b.exe"},
       "palette-convert: exe is a palette source only; the editor's \"Change palettte\" writes "
       "murvo.exe"},
      {{"palette-export", "-o", "-"},
       "palette-export: riff is a binary format, not written to standard output (jasc and gpl "
       "are text)"},
      {{"palette-convert", "a", "--to", "png", "-o", "-"},
       "palette-convert: png is a binary format, not written to standard output (jasc and gpl "
       "are text)"},
      {{"palette-convert", "a"}, "palette-convert: needs --output FILE (-o FILE)"},
      {{"palette-convert", "a", "b", "-o", "c"}, "palette-convert: extra operand 'b'"},
      {{"palette-convert", "a", "-o", "b", "--to", "gpl", "--to=jasc"}, "--to given twice"},
      {{"palette-convert", "a", "-o", "b", "--f", "gpl"}, "option '--f' is ambiguous"},
      {{"palette-convert", "a", "-o", "b", "--from"}, "option '--from' requires an argument"},
      {{"palette-show", "--first-256=1"}, "option '--first-256' doesn't allow an argument"},
  };
  for (const auto& c : cases) {
    const ParsedCommandLine parsed = ParseCommandLine(c.args);
    // ASSERT ends the test when a line is accepted, since the next check dereferences the
    // optional.
    ASSERT_TRUE(parsed.usage_error) << c.message;
    EXPECT_EQ(*parsed.usage_error, c.message);
  }
  // The long options are cut to beginnings that fit one option each. The command refuses --format,
  // yet --t and --fi, which stand behind it, must still reach parsed.line: the parse may not stop
  // at an option that the command does not take.
  const std::string_view shortened[] = {
      "palette-convert", "a", "--fr", "gpl", "--form", "x", "--t", "png", "-o", "b", "--fi"};
  const ParsedCommandLine parsed = ParseCommandLine(shortened);
  EXPECT_EQ(parsed.usage_error, "palette-convert: takes no --format");
  EXPECT_EQ(parsed.line.from, "gpl");
  EXPECT_EQ(parsed.line.to, "png");
  EXPECT_TRUE(parsed.line.first_256);
}

class PaletteCommands : public murvo::testing::PatchTest {
 protected:
  struct Outcome {
    int status;
    std::string out;
    std::string err;
  };
  // The arguments are views, so the text they point to must outlive the call, as string literals
  // do.
  static Outcome Tool(std::vector<std::string_view> args) {
    std::ostringstream out;
    std::ostringstream err;
    // Run in a statement of its own: the streams hold the command's text only once it has
    // returned.
    const int status = RunTool(args, out, err);
    return {status, out.str(), err.str()};
  }
};

TEST_F(PaletteCommands, FewerColoursNotedMoreRefusedUnlessFirst256) {
  // 300 colours are 44 more than the game's 256. Entry 0 differs from the rest, so a shifted order
  // would show: 250, 0, 10 prints as #fa000a.
  std::vector<Colour> colours(300, Colour{1, 2, 3});
  colours[0] = {250, 0, 10};
  MakeFile("big.gpl", EncodeGplPalette(colours, "big"));
  MakeFile("small.pal", EncodeJascPalette(std::span(colours).first(16)));

  Outcome shown = Tool({"palette-show", "small.pal"});
  EXPECT_EQ(shown.status, kExitSuccess);
  // Too few colours earn a note, not a failure: entries 0 to 15 come from the file and the 240
  // after them are black.
  EXPECT_EQ(shown.err, "small.pal: note: 16 colours; colours 16 to 255 filled with black\n");
  EXPECT_TRUE(shown.out.starts_with("  0 #fa000a\n  1 #010203\n")) << shown.out;
  // Entry 16 is the first one filled; the line break before the padded number ties the match to a
  // whole line.
  EXPECT_NE(shown.out.find("\n 16 #000000\n"), std::string::npos);
  EXPECT_TRUE(shown.out.ends_with("\n255 #000000\n"));

  shown = Tool({"palette-convert", "big.gpl", "-o", "out.pal"});
  EXPECT_EQ(shown.status, kExitProblems);
  EXPECT_EQ(shown.err,
            "murvoed-tool: big.gpl: 300 colours, more than the game's 256; --first-256 keeps "
            "the first 256\n");
  EXPECT_FALSE(Exists("out.pal"));
  shown = Tool({"palette-convert", "big.gpl", "--first-256", "-o", "out.pal"});
  EXPECT_EQ(shown.status, kExitSuccess);
  EXPECT_EQ(shown.err,
            "big.gpl: note: 300 colours; the first 256 kept, 44 dropped (--first-256)\n");
  // Without --to the result is a RIFF palette: 24 bytes of headers and 256 entries of 4 bytes make
  // 1048, where all 300 colours would make 1224.
  EXPECT_EQ(FileBytes("out.pal").size(), 1048u);
}

TEST_F(PaletteCommands, TextFormatsGoToStandardOutput) {
  // The block's position counts from 1, so its first byte has the index kPaletteBlockPosition - 1.
  // That byte is the red of colour 0, and 0x3F (63) is the most a 6-bit intensity holds, hence the
  // 255 in both outputs.
  ByteString game(kPaletteBlockPosition + kPaletteBlockSize, '\0');
  game[kPaletteBlockPosition - 1] = '\x3F';
  // The export below names no game file, so it has to find its default, murvo.exe, under this
  // other spelling.
  MakeFile("Murvo.EXE", game);
  const Outcome gpl = Tool({"palette-export", "--format", "gpl", "-o", "-"});
  EXPECT_EQ(gpl.status, kExitSuccess) << gpl.err;
  EXPECT_TRUE(
      gpl.out.starts_with("GIMP Palette\nName: Murvo\nColumns: 16\n#\n255   0   0\tIndex 0\n"))
      << gpl.out.substr(0, 80);
  const Outcome jasc = Tool({"palette-convert", "Murvo.EXE", "-o", "-", "--to", "jasc"});
  EXPECT_EQ(jasc.status, kExitSuccess) << jasc.err;
  EXPECT_TRUE(jasc.out.starts_with("JASC-PAL\r\n0100\r\n256\r\n255 0 0\r\n0 0 0\r\n"));
}

TEST_F(PaletteCommands, AFailureNamesTheFileAndLeavesEveryFileAsItWas) {
  MakeFile("bad.pal", "JASC-PAL\r\n0100\r\n2\r\n1 2 3\r\n4 five 6\r\n");
  Outcome outcome = Tool({"palette-convert", "bad.pal", "-o", "out.gpl"});
  EXPECT_EQ(outcome.status, kExitProblems);
  EXPECT_EQ(outcome.err,
            "murvoed-tool: bad.pal: line 5: \"five\" is not an intensity from 0 to 255\n");

  const ByteString palette = EncodeJascPalette(palette_testing::Distinct());
  MakeFile("same.pal", palette);
  // ./same.pal is the input spelled another way; comparing the two names as text would miss that.
  outcome = Tool({"palette-convert", "same.pal", "--to", "riff", "-o", "./same.pal"});
  EXPECT_EQ(outcome.status, kExitProblems);
  EXPECT_EQ(outcome.err,
            "murvoed-tool: ./same.pal: is the input same.pal; an input file is never changed\n");
  EXPECT_EQ(FileBytes("same.pal"), palette);

  outcome = Tool({"palette-show"});
  EXPECT_EQ(outcome.status, kExitProblems);
  EXPECT_EQ(outcome.err, "murvoed-tool: murvo.exe: cannot open: No such file or directory\n");
  // 768 is 256 times 3 and every byte is 16, below 64, so both raw formats fit and the tool asks
  // for --from instead of choosing.
  MakeFile("dark.pal", ByteString(768, '\x10'));
  outcome = Tool({"palette-show", "dark.pal"});
  EXPECT_EQ(outcome.err,
            "murvoed-tool: dark.pal: 768 bytes of values from 0 to 63: a raw VGA palette or a "
            "dark Photoshop ACT one; say which with --from vga or --from act\n");
  outcome = Tool({"palette-show", "dark.pal", "--from", "vga"});
  EXPECT_EQ(outcome.status, kExitSuccess);
  // Read as VGA, 16 of 63 scales to 65 of 255, which is 0x41; read as ACT it would stay 16 and
  // print as #101010.
  EXPECT_TRUE(outcome.out.starts_with("  0 #414141\n"));
  // Only the three inputs remain: the failed conversion left no out.gpl.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"bad.pal", "dark.pal", "same.pal"}));
}

}  // namespace
}  // namespace murvo::tool
