#pragma once
// Palettes that are bare red, green, blue triplets without a header of their own:
// - Photoshop ACT (Adobe Color Table): 256 triplets of 8-bit intensities, 768 bytes; a file
//   of 772 bytes adds the number of colours in use and the transparent index, both 16-bit
//   big-endian;
// - raw VGA: 256 triplets of 6-bit intensities (0 to 63), 768 bytes, as the game and the
//   VGA's DAC registers hold them;
// - the game executable murvo.exe, which holds such a VGA block at a fixed place.
#include <cstdint>
#include <string>
#include <vector>

#include "fileio/byte_string.hpp"
#include "tools/palettes/riff_palette.hpp"

namespace murvo::tool {

inline constexpr std::size_t kActSize = std::size_t{3} * kPaletteColours;
inline constexpr std::size_t kActSizeWithCount = kActSize + 4;
inline constexpr std::size_t kVgaSize = kPaletteBlockSize;

// The 768-byte form, which every program that reads ACT files reads.
ByteString EncodeActPalette(const GameColours& colours);
// The colours in use: 256, or the count of a 772-byte file. ToolError for any other size
// and for a count of 0 or above 256.
std::vector<Colour> DecodeActPalette(ByteView bytes);

// Each 8-bit intensity as the editor's import turns it into 6 bits: the two low bits go.
ByteString EncodeVgaPalette(const GameColours& colours);
// The 256 colours at 8 bits, (v << 2) | (v >> 4). ToolError for a size other than 768 and
// for an intensity above 63, naming its byte.
std::vector<Colour> DecodeVgaPalette(ByteView bytes);

// The colours of the palette block of murvo.exe, at 8 bits. ToolError when the file is too
// short for the block or an intensity in it is above 63 (no palette file could bring such a
// byte back through the editor's import).
std::vector<Colour> DecodeGamePalette(ByteView game);
// Why a game executable of `size` bytes holds no palette block.
std::string TooShortForPalette(std::int64_t size);

// Whether the bytes look like a DOS executable ("MZ").
bool LooksLikeExecutable(ByteView bytes);

}  // namespace murvo::tool
