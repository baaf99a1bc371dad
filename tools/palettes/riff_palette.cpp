/*
 * Writes and reads RIFF palette files and turns the game's 6-bit palette block into 8-bit colours.
 * Decoding goes from the file header over the chunks to the data chunk, then to its version and
 * count, and colours are read only once the data is known to hold them all. A broken file ends in
 * ToolError, whereas a bad intensity in the game's block is reported inside the result, for the
 * caller to act on.
 */
#include "tools/palettes/riff_palette.hpp"

#include <cstdio>

#include "fileio/little_endian.hpp"
#include "tools/palettes/palette_text.hpp"
#include "tools/text/message_text.hpp"
#include "tools/text/tool_error.hpp"

namespace murvo::tool {

namespace {

constexpr std::uint32_t kPaletteVersion = 0x0300;
constexpr std::size_t kRiffHeaderSize = 12;  // "RIFF", the size, the form type
constexpr std::size_t kChunkHeaderSize = 8;  // the chunk's name and size

// The data chunk's contents: the first chunk named "data" after the form type.
ByteView DataChunk(ByteView bytes) {
  std::size_t at = kRiffHeaderSize;
  // The subtraction is unsigned, so the offset must not pass the end: the caller guarantees 12
  // bytes and the break below covers the later rounds.
  while (bytes.size() - at >= kChunkHeaderSize) {
    const ByteView name = bytes.substr(at, 4);
    const std::size_t size = DecodeUint32Le(bytes.substr(at + 4, 4));
    const std::size_t body = at + kChunkHeaderSize;
    // Compared with what is left rather than as body + size, which could overflow where
    // std::size_t has 32 bits.
    if (size > bytes.size() - body) {
      throw ToolError("RIFF chunk " + QuotedCell(name) + " of " + std::to_string(size) +
                      " bytes runs past the end of the file");
    }
    if (name == "data") return bytes.substr(body, size);
    at = body + size + size % 2;  // chunks are padded to an even length
    // An odd last chunk whose padding byte is absent puts the offset one past the end.
    if (at > bytes.size()) break;
  }
  throw ToolError("RIFF palette without a \"data\" chunk");
}

}  // namespace

ByteString EncodeRiffPalette(std::span<const Colour> colours) {
  const std::size_t data_size = 4 + kPaletteEntrySize * colours.size();
  ByteString bytes = "RIFF";
  // The RIFF size leaves out its own 8-byte start: 256 colours give 1028 bytes of data, 1040 here
  // and a file of 1048.
  bytes += EncodeLittleEndian(static_cast<std::int64_t>(4 + 8 + data_size), 4);
  bytes += "PAL data";
  bytes += EncodeLittleEndian(static_cast<std::int64_t>(data_size), 4);
  bytes += EncodeLittleEndian(kPaletteVersion, 2);
  bytes += EncodeLittleEndian(static_cast<std::int64_t>(colours.size()), 2);
  for (const Colour& colour : colours) {
    bytes += AsChar(colour.red);
    bytes += AsChar(colour.green);
    bytes += AsChar(colour.blue);
    bytes += '\0';
  }
  return bytes;
}

std::vector<Colour> DecodeRiffPalette(ByteView bytes) {
  if (bytes.size() < kRiffHeaderSize || bytes.substr(0, 4) != "RIFF") {
    throw ToolError("not a RIFF file");
  }
  if (bytes.substr(8, 4) != "PAL ") {
    throw ToolError("a RIFF file of form type " + QuotedCell(bytes.substr(8, 4)) +
                    ", not a palette (\"PAL \")");
  }
  const ByteView data = DataChunk(bytes);
  if (data.size() < 4) throw ToolError("RIFF palette data chunk too short for its header");
  if (const auto version = static_cast<std::uint16_t>(DecodeInt16Le(data.substr(0, 2)));
      version != kPaletteVersion) {
    std::array<char, 8> hex{};
    std::snprintf(hex.data(), hex.size(), "0x%04X", static_cast<unsigned>(version));
    throw ToolError("RIFF palette of version " + std::string(hex.data()) + ", not 0x0300");
  }
  // Without the unsigned cast a count from 32768 up would be negative and then become a huge size.
  const std::size_t count = static_cast<std::uint16_t>(DecodeInt16Le(data.substr(2, 2)));
  if (count == 0) throw ToolError("RIFF palette without colours");
  // The division counts whole entries only: 7 bytes after the header hold one. Bytes beyond the
  // counted entries are ignored.
  if ((data.size() - 4) / kPaletteEntrySize < count) {
    throw ToolError("RIFF palette of " + std::to_string(count) + " entries holds only " +
                    std::to_string((data.size() - 4) / kPaletteEntrySize));
  }
  std::vector<Colour> colours(count);
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t at = 4 + kPaletteEntrySize * k;
    colours[k] = {ByteAt(data, at), ByteAt(data, at + 1), ByteAt(data, at + 2)};
  }
  return colours;
}

BlockColours ColoursOfBlock(ByteView block) {
  static constexpr const char* kNames[] = {"red", "green", "blue"};
  BlockColours result;
  // A short block leaves the remaining colours black, without a problem being set.
  for (std::size_t i = 0; i < kPaletteBlockSize && i < block.size(); ++i) {
    const std::uint8_t intensity = ByteAt(block, i);
    if (intensity > kMostSixBitIntensity && !result.problem) {
      result.problem = "colour " + std::to_string(i / 3) + " has " + kNames[i % 3] + " intensity " +
                       std::to_string(intensity) + " at byte " +
                       std::to_string(kPaletteBlockPosition + static_cast<std::int64_t>(i)) +
                       ", above 63";
    }
    Colour& colour = result.colours[i / 3];
    std::uint8_t& channel = i % 3 == 0 ? colour.red : i % 3 == 1 ? colour.green : colour.blue;
    // The mask gives a bad intensity a value too, 65 becoming 1 and then 4, so callers have to
    // look at the problem first.
    channel = EightBitIntensity(static_cast<std::uint8_t>(intensity & kMostSixBitIntensity));
  }
  return result;
}

}  // namespace murvo::tool
