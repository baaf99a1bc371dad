#include "tools/riff_palette.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <unistd.h>

#include "console/console.hpp"
#include "console/test_devices.hpp"
#include "fileio/channels.hpp"
#include "patches/palette_import.hpp"
#include "tools/commands.hpp"

namespace murvo::tool {
namespace {

TEST(RiffPalette, HeaderAndEntriesWhereAPaletteFileHasThem) {
  std::array<Colour, kColours> colours{};
  colours[0] = {1, 2, 3};
  colours[255] = {255, 128, 0};
  const ByteString bytes = EncodeRiffPalette(colours);
  ASSERT_EQ(bytes.size(), 1048u);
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
  block[3 * 7 + 2] = '\x40';
  const BlockColours colours = ColoursOfBlock(block);
  ASSERT_TRUE(colours.problem);
  EXPECT_EQ(*colours.problem, "colour 7 has blue intensity 64 at byte 132798, above 63");
  EXPECT_FALSE(ColoursOfBlock(ByteString(kPaletteBlockSize, '\x3F')).problem);
}

ByteString FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return ByteString(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, ByteView bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The use the export exists for: keep the colours, import another palette, then bring the
// first colours back with the editor's own "Change palettte".
TEST(RiffPalette, ExportRestoresTheBlockThroughTheEditorsImport) {
  std::string pattern = (std::filesystem::temp_directory_path() / "murvo-tool-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path dir = pattern;
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);

  ByteString game(133600, '\x5A');
  for (std::size_t i = 0; i < kPaletteBlockSize; ++i) {
    game[kPaletteBlockPosition - 1 + i] = AsChar(static_cast<std::uint8_t>((i * 37 + i / 5) % 64));
  }
  WriteBytes("Murvo.EXE", game);  // found whatever its letter case

  std::ostringstream out;
  std::ostringstream err;
  const std::string_view args[] = {"palette-export", "-o", "saved.pal"};
  ASSERT_EQ(RunTool(args, out, err), 0) << err.str();

  ByteString changed = game;
  changed.replace(kPaletteBlockPosition - 1, kPaletteBlockSize, kPaletteBlockSize, '\x01');
  WriteBytes("Murvo.EXE", changed);

  murvo::testing::ScriptedKeys keys;
  murvo::testing::RecordingDisplay display;
  Console console(keys, display);
  ChannelTable channels;
  console.MoveCursor(10, 3);
  keys.TypeText("saved.pal\r");
  ChangePalette(console, channels);
  channels.CloseAll();

  EXPECT_EQ(FileBytes("Murvo.EXE"), game);
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace murvo::tool
