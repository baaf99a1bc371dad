/*
 * Runs the palette import on generated game and palette files in a scratch directory. Run()
 * scripts the file name and calls the import, whose results are then read from the screen and the
 * disk. Successful imports are compared with WithBlock() or with an earlier import, refusals with
 * the game file as it was. Comparing the whole game file, not just the block, makes a stray write
 * show.
 */
#include "patches/palette_import.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "fileio/failure.hpp"
#include "fileio/test_files.hpp"
#include "patches/test_rig.hpp"

namespace murvo {
namespace {

using testing::PatchTest;

// Written out here instead of taken from palette_block.hpp, so a changed position there fails
// these tests.
constexpr std::size_t kBlockOffset = 132774;  // 0-based offset of position 132775
constexpr std::size_t kBlockSize = 768;
// The block ends at 132774 + 768 = 133542, which leaves 6458 bytes after it to show a write that
// runs on.
constexpr std::size_t kGameSize = 140000;

using Entry = std::array<std::uint8_t, 4>;  // red, green, blue, flags

ByteString Pattern(std::size_t size, unsigned seed) {
  ByteString bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    // i * 31 alone repeats every 256 bytes; mixing in i >> 8 makes each byte differ from the one
    // 256 further on, so data shifted by that much shows.
    bytes[i] = AsChar(static_cast<std::uint8_t>((i * 31 + seed) ^ (i >> 8)));
  }
  return bytes;
}

// A RIFF palette: the 24 bytes before the entries (header) and the entries themselves.
ByteString PaletteFile(ByteView header, const std::vector<Entry>& entries) {
  ByteString bytes(header);
  for (const Entry& entry : entries) {
    for (std::uint8_t byte : entry) bytes.push_back(AsChar(byte));
  }
  return bytes;
}

// The length is given because the string would otherwise end at the first zero byte.
const ByteString kRiffHeader("RIFF\x14\x04\x00\x00PAL data\x04\x04\x00\x00\x00\x03\x00\x01", 24);

std::vector<Entry> Repeated(std::size_t count, Entry entry) {
  return std::vector<Entry>(count, entry);
}

class PaletteImport : public PatchTest {
 protected:
  void Run(const std::string& typed) {
    keys_.TypeText(typed + "\r");
    ChangePalette(console_, channels_);
  }
  void RunAgain(const std::string& typed) {
    console_.MoveCursor(10, 3);
    Run(typed);
  }
  // The game file as it should be: the original with only the palette block replaced.
  static ByteString WithBlock(ByteString game, ByteView block) {
    // The file keeps its length only if block has 768 bytes; game is a copy, so the caller's
    // original stays as it was.
    game.replace(kBlockOffset, kBlockSize, block);
    return game;
  }
  void ExpectRefused(const std::string& message, const ByteString& game_before) {
    EXPECT_EQ(Row(11), message);
    EXPECT_EQ(FileBytes("murvo.exe"), game_before);
    EXPECT_EQ(channels_.OpenCount(), 0);
    EXPECT_GE(keys_.Now(), PauseDuration(1));
  }
};

TEST_F(PaletteImport, WhitePaletteFillsTheBlockWith63) {
  const ByteString game = Pattern(kGameSize, 1);
  MakeFile("murvo.exe", game);
  // More entries than 256: the rest must not be copied.
  const ByteString palette = PaletteFile(kRiffHeader, Repeated(300, {255, 255, 255, 0}));
  MakeFile("white.pal", palette);
  Run("white.pal");
  // 255 >> 2 is 63, the highest 6-bit intensity; 300 entries would give 900 bytes, but the block
  // takes 768.
  EXPECT_EQ(FileBytes("murvo.exe"), WithBlock(game, ByteString(kBlockSize, 63)));
  EXPECT_EQ(FileBytes("white.pal"), palette);
  EXPECT_EQ(Row(10), "  Filename: white.pal");
  EXPECT_EQ(Row(11), "Palette changed");
  EXPECT_EQ(channels_.OpenCount(), 0);
  EXPECT_GE(keys_.Now(), PauseDuration(1));
}

TEST_F(PaletteImport, IntensitiesLoseTheirTwoLowBits) {
  const ByteString game = Pattern(kBlockOffset + kBlockSize, 2);  // exactly long enough
  MakeFile("murvo.exe", game);
  std::vector<Entry> entries = Repeated(256, {0, 3, 4, 9});
  entries[0] = {7, 252, 251, 0};
  entries[5] = {8, 130, 255, 0xFF};
  entries[255] = {255, 128, 1, 1};
  MakeFile("test.pal", PaletteFile(kRiffHeader, entries));
  Run("test.pal");

  ByteString block;
  // The flags, e[3], are left out. Entry {7, 252, 251, 0} becomes 1, 63, 62: dividing by 4 matches
  // the import's shift by two bits.
  for (const Entry& e : entries) block += {AsChar(e[0] / 4), AsChar(e[1] / 4), AsChar(e[2] / 4)};
  const ByteString after = FileBytes("murvo.exe");
  EXPECT_EQ(after, WithBlock(game, block));
  // Entry 5 begins at 5 * 3 = 15 and holds 8, 130, 255, which become 2, 32, 63; these literals do
  // not depend on the loop above.
  EXPECT_EQ(after.substr(kBlockOffset + 15, 3), "\x02\x20\x3f");
  EXPECT_EQ(after[kBlockOffset - 1], game[kBlockOffset - 1]) << "the byte before the block";
}

TEST_F(PaletteImport, HeaderAndFlagsDoNotMatterARerunChangesNothing) {
  const ByteString game = Pattern(kGameSize, 3);
  std::vector<Entry> plain, flagged;
  for (unsigned k = 0; k < 256; ++k) {
    const auto r = static_cast<std::uint8_t>(k), g = static_cast<std::uint8_t>(255 - k),
               b = static_cast<std::uint8_t>(k * 3);
    plain.push_back({r, g, b, 0});
    flagged.push_back({r, g, b, static_cast<std::uint8_t>(k | 1)});
  }
  MakeFile("a.pal", PaletteFile(kRiffHeader, plain));
  MakeFile("b.pal", PaletteFile(Pattern(24, 9), flagged));

  MakeFile("murvo.exe", game);
  Run("a.pal");
  const ByteString from_a = FileBytes("murvo.exe");
  RunAgain("a.pal");
  EXPECT_EQ(FileBytes("murvo.exe"), from_a) << "idempotent";

  MakeFile("murvo.exe", game);
  RunAgain("b.pal");
  EXPECT_EQ(FileBytes("murvo.exe"), from_a);
  // Without this, an import that wrote nothing would pass the comparisons above.
  EXPECT_NE(from_a, game);
}

TEST_F(PaletteImport, NamesMatchWithoutRegardToCase) {
  MakeFile("MURVO.EXE", Pattern(kGameSize, 4));
  MakeFile("Sunset.PAL", PaletteFile(kRiffHeader, Repeated(256, {255, 255, 255, 0})));
  Run("  sunset.pal  ");
  EXPECT_EQ(FileBytes("MURVO.EXE").substr(kBlockOffset, kBlockSize), ByteString(kBlockSize, 63));
  // Still two entries: no lower-case file was created beside the one it should match.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"MURVO.EXE", "Sunset.PAL"}));
}

struct Refusal {
  const char* name;
  std::size_t game_size;     // 0: no murvo.exe
  std::size_t palette_size;  // 0: no palette file
  const char* message;
};

void PrintTo(const Refusal& r, std::ostream* os) {
  *os << r.name;
}

class PaletteRefusal : public PaletteImport, public ::testing::WithParamInterface<Refusal> {};

TEST_P(PaletteRefusal, WritesNothingAndCreatesNothing) {
  const Refusal& r = GetParam();
  const ByteString game = Pattern(r.game_size, 5);
  const ByteString palette = PaletteFile(kRiffHeader, Repeated(256, {255, 255, 255, 0}));
  if (r.game_size > 0) MakeFile("murvo.exe", game);
  // A full palette file is 24 + 256 * 4 = 1048 bytes; substr cuts it to the length of the case.
  if (r.palette_size > 0) MakeFile("p.pal", palette.substr(0, r.palette_size));
  const std::vector<std::string> entries = Entries();
  Run("p.pal");
  ExpectRefused(r.message, r.game_size > 0 ? game : "");
  EXPECT_EQ(Entries(), entries);
}

// Each short file lacks exactly one byte: 1047 misses the last entry's flags, and the game file
// ends just before position 133542. BothMissing shows that the game file is reported first.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaletteRefusal,
    ::testing::Values(Refusal{"PaletteMissing", kGameSize, 0, "Palette file not found"},
                      Refusal{"PaletteShort", kGameSize, 1047, "Palette file too short"},
                      Refusal{"GameShort", kBlockOffset + kBlockSize - 1, 1048,
                              "murvo.exe is too short for a palette"},
                      Refusal{"GameMissing", 0, 1048, "murvo.exe not found"},
                      Refusal{"BothMissing", 0, 0, "murvo.exe not found"}));

TEST_F(PaletteImport, BadNamesEndTheProgramWithGameUnchanged) {
  struct Case {
    const char* typed;
    int failure;
  };
  const ByteString game = Pattern(kGameSize, 6);
  MakeFile("murvo.exe", game);
  // The game file exists, so ChangePalette() opens it before it comes to the name; each case
  // therefore ends with a channel left to close.
  for (const Case c :
       {Case{"", failure::kBadFileNameOrNumber}, Case{"*.pal", failure::kBadFileName},
        Case{"a?.pal", failure::kBadFileName}}) {
    console_.MoveCursor(10, 3);
    keys_.TypeText(std::string(c.typed) + "\r");
    EXPECT_TRUE(testing::StopsWith([&] { ChangePalette(console_, channels_); }, c.failure))
        << '"' << c.typed << '"';
    channels_.CloseAll();  // as the failure stop does
    EXPECT_EQ(FileBytes("murvo.exe"), game);
    EXPECT_EQ(Entries(), std::vector<std::string>{"murvo.exe"});
  }
}

}  // namespace
}  // namespace murvo
