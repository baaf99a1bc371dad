/*
 * Checks the palette code at two levels. The first tests call the encoder, the intensity widening
 * and the block reader directly on bytes in memory. The last one runs the palette-export command
 * and the editor's ChangePalette on files, and expects the game file back byte for byte.
 */
#include "tools/riff_palette.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "console/console.hpp"
#include "console/test_devices.hpp"
#include "fileio/channels.hpp"
#include "fileio/test_files.hpp"
#include "patches/palette_import.hpp"
#include "tools/commands.hpp"

namespace murvo::tool {
namespace {

TEST(RiffPalette, HeaderAndEntriesWhereAPaletteFileHasThem) {
  std::array<Colour, kPaletteColours> colours{};
  colours[0] = {1, 2, 3};
  colours[255] = {255, 128, 0};
  const ByteString bytes = EncodeRiffPalette(colours);
  ASSERT_EQ(bytes.size(), 1048u);
  // The length is given because the text holds NUL bytes. The sizes are 1040 (0x0410) and 1028
  // (0x0404), the count 256 (0x0100), each low byte first.
  EXPECT_EQ(bytes.substr(0, 24),
            ByteString("RIFF\x10\x04\x00\x00PAL data\x04\x04\x00\x00\x00\x03\x00\x01", 24));
  EXPECT_EQ(bytes.substr(24, 4), ByteString("\x01\x02\x03\x00", 4));
  EXPECT_EQ(bytes.substr(1044), ByteString("\xFF\x80\x00\x00", 4));
}

TEST(RiffPalette, EverySixBitIntensitySurvivesTheImportsShift) {
  for (int six = 0; six < 64; ++six) {
    EXPECT_EQ(EightBitIntensity(static_cast<std::uint8_t>(six)) >> 2, six);
  }
  EXPECT_EQ(EightBitIntensity(0), 0);
  EXPECT_EQ(EightBitIntensity(63), 255);
}

TEST(RiffPalette, AnIntensityAboveSixBitsIsNamed) {
  ByteString block(kPaletteBlockSize, '\x20');
  // Byte 23 of the block is the blue of colour 7; 64 is the lowest value refused.
  block[3 * 7 + 2] = '\x40';
  const BlockColours colours = ColoursOfBlock(block);
  ASSERT_TRUE(colours.problem);
  EXPECT_EQ(*colours.problem, "colour 7 has blue intensity 64 at byte 132798, above 63");
  EXPECT_FALSE(ColoursOfBlock(ByteString(kPaletteBlockSize, '\x3F')).problem);
}

// The use the export exists for: keep the colours, import another palette, then bring the
// first colours back with the editor's own "Change palettte".
TEST(RiffPalette, ExportRestoresTheBlockThroughTheEditorsImport) {
  const murvo::testing::ScratchDirectory scratch;

  ByteString game(133600, '\x5A');
  for (std::size_t i = 0; i < kPaletteBlockSize; ++i) {
    // The remainder keeps each value within 0..63, so the block holds no intensity to complain of.
    // Without i / 5 the pattern would repeat every 64 bytes and hide a shift by that much.
    game[kPaletteBlockPosition - 1 + i] = AsChar(static_cast<std::uint8_t>((i * 37 + i / 5) % 64));
  }
  murvo::testing::WriteWholeFile("Murvo.EXE", game);  // found whatever its letter case

  std::ostringstream out;
  std::ostringstream err;
  const std::string_view args[] = {"palette-export", "-o", "saved.pal"};
  ASSERT_EQ(RunTool(args, out, err), 0) << err.str();

  ByteString changed = game;
  // Positions count from 1, string indexes from 0, hence the - 1. Bytes outside the block stay as
  // they were, so the last comparison also catches a stray write.
  changed.replace(kPaletteBlockPosition - 1, kPaletteBlockSize, kPaletteBlockSize, '\x01');
  murvo::testing::WriteWholeFile("Murvo.EXE", changed);

  murvo::testing::ScriptedKeys keys;
  murvo::testing::RecordingDisplay display;
  Console console(keys, display);
  ChannelTable channels;
  console.MoveCursor(10, 3);
  keys.TypeText("saved.pal\r");
  ChangePalette(console, channels);
  // Closed before the file is read back, so that the comparison sees what the import finally
  // leaves.
  channels.CloseAll();

  EXPECT_EQ(murvo::testing::ReadWholeFile("Murvo.EXE"), game);
}

}  // namespace
}  // namespace murvo::tool
