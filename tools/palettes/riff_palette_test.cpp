/*
 * Checks the RIFF palette code on files assembled byte by byte, and finally in a round trip
 * through the tool and the editor. The early tests fix the written layout and what the reader puts
 * up with; the table of refusals pairs each bad file with its message. The last test works on
 * files in a fixed order: export, overwrite the block, import, compare.
 */
#include "tools/palettes/riff_palette.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "console/console.hpp"
#include "console/test_devices.hpp"
#include "fileio/channels.hpp"
#include "fileio/little_endian.hpp"
#include "fileio/test_files.hpp"
#include "patches/palette_import.hpp"
#include "tools/commands/commands.hpp"
#include "tools/palettes/palette_test_support.hpp"

using namespace std::string_literals;

namespace murvo::tool {
namespace {

TEST(RiffPalette, HeaderAndEntriesWhereAPaletteFileHasThem) {
  std::array<Colour, kPaletteColours> colours{};
  colours[0] = {1, 2, 3};
  colours[255] = {255, 128, 0};
  const ByteString bytes = EncodeRiffPalette(colours);
  // 12 bytes of RIFF header, 8 of chunk header, 4 of version and count, then 256 entries of 4.
  ASSERT_EQ(bytes.size(), 1048u);
  // Sizes are low byte first: 0x0410 is 1040, the file less 8 bytes, and 0x0404 is 1028, the data.
  // The length 24 is given because the literal holds zero bytes.
  EXPECT_EQ(bytes.substr(0, 24),
            ByteString("RIFF\x10\x04\x00\x00PAL data\x04\x04\x00\x00\x00\x03\x00\x01", 24));
  EXPECT_EQ(bytes.substr(24, 4), ByteString("\x01\x02\x03\x00", 4));
  EXPECT_EQ(bytes.substr(1044), ByteString("\xFF\x80\x00\x00", 4));
}

TEST(RiffPalette, AnIntensityAboveSixBitsIsNamed) {
  ByteString block(kPaletteBlockSize, '\x20');
  // Offset 23, hence byte 132775 + 23 = 132798. 64 is the lowest intensity refused; 63, tried
  // below, is the highest accepted.
  block[3 * 7 + 2] = '\x40';
  const BlockColours colours = ColoursOfBlock(block);
  ASSERT_TRUE(colours.problem);
  EXPECT_EQ(*colours.problem, "colour 7 has blue intensity 64 at byte 132798, above 63");
  EXPECT_FALSE(ColoursOfBlock(ByteString(kPaletteBlockSize, '\x3F')).problem);
}

// A file as the RIFF description allows it: a chunk before the data chunk (of odd length,
// so padded), a data chunk longer than its entries, a chunk after it, a RIFF size that
// does not match; 300 entries (the reader keeps them all; the game's 256 are chosen later).
TEST(RiffPalette, ReadsTheDataChunkWhereverTheFileHasIt) {
  ByteString entries;
  for (std::uint32_t k = 0; k < 300; ++k) {
    // The flags byte 0x55 must not turn up in a colour. Entry 299 has red 299 - 256 = 43 and green
    // 299 / 2 = 149.
    entries += ByteString{palette_testing::Byte(k), palette_testing::Byte(k / 2), '\x07', '\x55'};
  }
  // 0x012C is 300. With the 5 spare bytes the chunk has 4 + 1200 + 5 = 1209, an odd length, so a
  // padding byte follows it too.
  const ByteString data = ByteString("\x00\x03\x2C\x01", 4) + entries + "spare";
  const ByteString file = "RIFF" + ByteString("\x00\x00\x00\x00", 4) + "PAL " + "LIST" +
                          ByteString("\x03\x00\x00\x00", 4) + "abc" + '\0' + "data" +
                          EncodeLittleEndian(static_cast<std::int64_t>(data.size()), 4) + data +
                          '\0' + "offl" + ByteString("\x00\x00\x00\x00", 4);
  const std::vector<Colour> colours = DecodeRiffPalette(file);
  ASSERT_EQ(colours.size(), 300u);
  EXPECT_EQ(colours[0], (Colour{0, 0, 7}));
  EXPECT_EQ(colours[299], (Colour{43, 149, 7}));

  std::array<Colour, kPaletteColours> written{};
  written[9] = {1, 2, 3};
  const std::vector<Colour> back = DecodeRiffPalette(EncodeRiffPalette(written));
  EXPECT_TRUE(std::equal(back.begin(), back.end(), written.begin(), written.end()));
}

TEST(RiffPalette, WhatIsNotAPaletteIsRefusedSayingWhy) {
  const auto riff = [](ByteView chunks) {
    return "RIFF\x10\x04\x00\x00PAL "s + ByteString(chunks);
  };
  const auto data = [](ByteView body) {
    return "data" + EncodeLittleEndian(static_cast<std::int64_t>(body.size()), 4) +
           ByteString(body);
  };
  // Each file passes the checks that come before the one it is meant to fail. The last has 11 - 4
  // = 7 bytes of entries, room for one. The chunk name with the escape byte is split in two
  // literals because the hex escape would otherwise swallow the letter after it.
  const struct {
    ByteString file;
    const char* refusal;
  } cases[] = {
      {"RIFX\x10\x04\x00\x00PAL "s, "not a RIFF file"},
      {"RIFF\x10\x04", "not a RIFF file"},
      {"RIFF\x10\x04\x00\x00WAVE"s + data("x"),
       "a RIFF file of form type \"WAVE\", not a palette (\"PAL \")"},
      {riff("LIST\x02\x00\x00\x00"s + "ab"), "RIFF palette without a \"data\" chunk"},
      {riff("da\x1b"
            "a\xFF\x00\x00\x00"s),
       "RIFF chunk \"da\\x1Ba\" of 255 bytes runs past the end of the file"},
      {riff(data(ByteString("\x00\x03\x01", 3))),
       "RIFF palette data chunk too short for its header"},
      {riff(data(ByteString("\x00\x01\x01\x00\x01\x02\x03\x00", 8))),
       "RIFF palette of version 0x0100, not 0x0300"},
      {riff(data(ByteString("\x00\x03\x00\x00", 4))), "RIFF palette without colours"},
      {riff(data(ByteString("\x00\x03\x02\x00\x01\x02\x03\x00\x01\x02\x03", 11))),
       "RIFF palette of 2 entries holds only 1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(palette_testing::Refusal([&] { DecodeRiffPalette(c.file); }), c.refusal);
  }
}

// The use the export exists for: keep the colours, import another palette, then bring the
// first colours back with the editor's own "Change palettte".
TEST(RiffPalette, ExportRestoresTheBlockThroughTheEditorsImport) {
  const murvo::testing::ScratchDirectory scratch;

  ByteString game(133600, '\x5A');
  for (std::size_t i = 0; i < kPaletteBlockSize; ++i) {
    // Modulo 64 keeps each intensity within 6 bits; a larger one could not come back through a
    // palette file.
    game[kPaletteBlockPosition - 1 + i] = AsChar(static_cast<std::uint8_t>((i * 37 + i / 5) % 64));
  }
  murvo::testing::WriteWholeFile("Murvo.EXE", game);  // found whatever its letter case

  std::ostringstream out;
  std::ostringstream err;
  const std::string_view args[] = {"palette-export", "-o", "saved.pal"};
  ASSERT_EQ(RunTool(args, out, err), 0) << err.str();

  ByteString changed = game;
  // Both lengths are equal, so the file keeps its size and only the 768 palette bytes change.
  changed.replace(kPaletteBlockPosition - 1, kPaletteBlockSize, kPaletteBlockSize, '\x01');
  murvo::testing::WriteWholeFile("Murvo.EXE", changed);

  murvo::testing::ScriptedKeys keys;
  murvo::testing::RecordingDisplay display;
  Console console(keys, display);
  ChannelTable channels;
  console.MoveCursor(10, 3);
  keys.TypeText("saved.pal\r");
  ChangePalette(console, channels);
  channels.CloseAll();

  // Comparing the whole file also shows that the import changed nothing outside the block.
  EXPECT_EQ(murvo::testing::ReadWholeFile("Murvo.EXE"), game);
}

}  // namespace
}  // namespace murvo::tool
