/*
 * Converts 256-colour palettes to and from bare triplet bytes and reads the palette out of the
 * game executable. Each decoder checks the size before it touches a byte, because the shared
 * triplet reader relies on its caller for that. The VGA encoder narrows what the ACT encoder
 * writes, and the game decoder leaves the block to ColoursOfBlock.
 */
#include "tools/palettes/raw_palette.hpp"

#include "layouts/palette_block.hpp"
#include "tools/text/tool_error.hpp"

namespace murvo::tool {

namespace {

// Callers must have made sure that 3 * count bytes are there: a count of 256 reads offsets 0 to
// 767.
std::vector<Colour> Triplets(ByteView bytes, std::size_t count) {
  std::vector<Colour> colours(count);
  for (std::size_t k = 0; k < count; ++k) {
    colours[k] = {ByteAt(bytes, 3 * k), ByteAt(bytes, 3 * k + 1), ByteAt(bytes, 3 * k + 2)};
  }
  return colours;
}

std::uint16_t BigEndian16(ByteView bytes, std::size_t at) {
  return static_cast<std::uint16_t>(ByteAt(bytes, at) << 8 | ByteAt(bytes, at + 1));
}

}  // namespace

ByteString EncodeActPalette(const GameColours& colours) {
  ByteString bytes;
  bytes.reserve(kActSize);
  for (const Colour& colour : colours) {
    bytes += AsChar(colour.red);
    bytes += AsChar(colour.green);
    bytes += AsChar(colour.blue);
  }
  return bytes;
}

std::vector<Colour> DecodeActPalette(ByteView bytes) {
  if (bytes.size() != kActSize && bytes.size() != kActSizeWithCount) {
    throw ToolError(std::to_string(bytes.size()) +
                    " bytes; a Photoshop ACT palette has 768 or 772 bytes");
  }
  std::size_t count = kPaletteColours;
  if (bytes.size() == kActSizeWithCount) {
    // The count sits right after the table, at offsets 768 and 769; the transparent index behind
    // it is not read.
    count = BigEndian16(bytes, kActSize);
    // With the count held to 256, Triplets stays inside the table and never takes the trailing
    // bytes for colours.
    if (count == 0 || count > static_cast<std::size_t>(kPaletteColours)) {
      throw ToolError("a Photoshop ACT palette of " + std::to_string(count) +
                      " colours in use, not 1 to 256");
    }
  }
  return Triplets(bytes, count);
}

ByteString EncodeVgaPalette(const GameColours& colours) {
  ByteString bytes = EncodeActPalette(colours);
  for (char& intensity : bytes) {
    // Goes through unsigned because char may be signed: 130 must narrow to 32, not start out as
    // -126.
    intensity = AsChar(SixBitIntensity(static_cast<std::uint8_t>(intensity)));
  }
  return bytes;
}

std::vector<Colour> DecodeVgaPalette(ByteView bytes) {
  if (bytes.size() != kVgaSize) {
    throw ToolError(std::to_string(bytes.size()) + " bytes; a raw VGA palette has 768");
  }
  // An ACT table has 768 bytes too, so only an intensity above 63 can tell it from a VGA one.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (ByteAt(bytes, i) > kMostSixBitIntensity) {
      throw ToolError("byte " + std::to_string(i + 1) + " holds " +
                      std::to_string(ByteAt(bytes, i)) +
                      ", above 63: not a raw VGA palette of 6-bit intensities");
    }
  }
  std::vector<Colour> colours = Triplets(bytes, kPaletteColours);
  for (Colour& colour : colours) {
    colour = {EightBitIntensity(colour.red), EightBitIntensity(colour.green),
              EightBitIntensity(colour.blue)};
  }
  return colours;
}

std::vector<Colour> DecodeGamePalette(ByteView game) {
  const std::size_t first = kPaletteBlockPosition - 1;
  if (game.size() < first + kPaletteBlockSize) {
    throw ToolError(TooShortForPalette(static_cast<std::int64_t>(game.size())));
  }
  const BlockColours block = ColoursOfBlock(game.substr(first, kPaletteBlockSize));
  // ColoursOfBlock masks a bad intensity instead of stopping, so its colours are exact only when
  // no problem is set.
  if (block.problem) throw ToolError(*block.problem + "; no palette file could bring it back");
  return {block.colours.begin(), block.colours.end()};
}

std::string TooShortForPalette(std::int64_t size) {
  return std::to_string(size) + " bytes, too short for the palette at bytes " +
         std::to_string(kPaletteBlockPosition) + "-" + std::to_string(kLastPaletteBlockPosition);
}

bool LooksLikeExecutable(ByteView bytes) {
  return bytes.starts_with("MZ");
}

}  // namespace murvo::tool
