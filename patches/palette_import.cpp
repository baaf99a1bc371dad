#include "patches/palette_import.hpp"

#include <cstdint>

#include "console/prompts.hpp"
#include "fileio/name_resolution.hpp"
#include "layouts/game_executable.hpp"
#include "layouts/palette_block.hpp"

namespace murvo {

namespace {

constexpr int kGameChannel = 1;
constexpr int kPaletteChannel = 2;

// The byte before the game's palette block, and the position just before the palette
// file's first entry; a one-byte read at each places the transfers that follow.
constexpr std::int32_t kBeforeBlock = kPaletteBlockPosition - 1;
constexpr std::int32_t kBeforeEntries = kPaletteEntriesPosition - 1;

void Refuse(Console& console, ChannelTable& channels, ByteView message) {
  channels.CloseAll();
  console.PrintLine(message);
  console.Pause(1);
}

void CopyEntries(ChannelTable& channels) {
  ByteString red(1, '\0');
  ByteString green(1, '\0');
  ByteString blue(1, '\0');
  ByteString flags(1, '\0');
  channels.ReadAt(kGameChannel, kBeforeBlock, red);
  channels.ReadAt(kPaletteChannel, kBeforeEntries, red);
  // Entry by entry, so that a failure halfway leaves the colours before it in place.
  for (int k = 0; k < kPaletteColours; ++k) {
    channels.ReadNext(kPaletteChannel, red);
    channels.ReadNext(kPaletteChannel, green);
    channels.ReadNext(kPaletteChannel, blue);
    channels.ReadNext(kPaletteChannel, flags);
    for (ByteString* colour : {&red, &green, &blue}) {
      (*colour)[0] = AsChar(SixBitIntensity(static_cast<std::uint8_t>((*colour)[0])));
      channels.WriteNext(kGameChannel, *colour);
    }
  }
}

}  // namespace

void ChangePalette(Console& console, ChannelTable& channels) {
  const ByteString name = PromptText(console, "Filename: ");

  // Nothing may be created here: a missing file opened for the copy would be made empty,
  // and an empty palette would blacken the game.
  const bool game_exists = FileExists(kGameFileName);
  if (game_exists) channels.OpenBinary(kGameFileName, kGameChannel);
  if (name.empty()) channels.OpenBinary(name, kPaletteChannel);  // "Bad file name or number"
  const bool palette_exists = FileExists(name);
  if (!game_exists) return Refuse(console, channels, "murvo.exe not found");
  if (!palette_exists) return Refuse(console, channels, "Palette file not found");
  channels.OpenBinary(name, kPaletteChannel);

  if (!channels.HasByteAt(kGameChannel, kLastPaletteBlockPosition)) {
    return Refuse(console, channels, "murvo.exe is too short for a palette");
  }
  if (!channels.HasByteAt(kPaletteChannel, kLastPaletteEntryPosition)) {
    return Refuse(console, channels, "Palette file too short");
  }

  CopyEntries(channels);
  channels.CloseAll();
  console.PrintLine("Palette changed");
  console.Pause(1);
}

}  // namespace murvo
