#include "tools/palettes/png_palette.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <functional>

#include "tools/palettes/palette_test_support.hpp"

using namespace std::string_literals;

namespace murvo::tool {
namespace {

using palette_testing::Byte;
using palette_testing::Refusal;

// PNG files put together here from the format's description, chunk by chunk, without
// libpng: a signature, IHDR, an optional PLTE, one IDAT of zlib-compressed scanlines (each
// with filter byte 0), IEND; every chunk with its length and CRC.
ByteString BigEndian32(std::uint32_t value) {
  return {AsChar(static_cast<std::uint8_t>(value >> 24)),
          AsChar(static_cast<std::uint8_t>(value >> 16)),
          AsChar(static_cast<std::uint8_t>(value >> 8)), AsChar(static_cast<std::uint8_t>(value))};
}

ByteString Chunk(std::string_view type, ByteView data) {
  const ByteString body = std::string(type) + std::string(data);
  const uLong crc =
      crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  return BigEndian32(static_cast<std::uint32_t>(data.size())) + body +
         BigEndian32(static_cast<std::uint32_t>(crc));
}

struct HandMadePng {
  std::uint32_t width = 16;
  std::uint32_t height = 16;
  int bit_depth = 8;
  int colour_type = 2;  // 0 grey, 2 RGB, 3 indexed, 4 grey and alpha, 6 RGB and alpha
  ByteString palette;   // PLTE's red, green, blue triplets
  // The bytes of pixel (x, y), bit depth and colour type as above (whole bytes only).
  std::function<ByteString(std::uint32_t x, std::uint32_t y)> pixel;
  // The pixels of indexed rows narrower than a byte, a row at a time.
  std::function<ByteString(std::uint32_t y)> row;
  bool interlaced = false;  // Adam7, whole-byte pixels only

  ByteString Scanlines() const {
    ByteString scanlines;
    if (interlaced) {
      // Each pass's pixels start at (x0, y0) and step by (dx, dy).
      constexpr std::uint32_t kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8},
                                               {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2},
                                               {0, 1, 1, 2}};
      for (const auto& pass : kPasses) {
        for (std::uint32_t y = pass[1]; y < height; y += pass[3]) {
          scanlines += '\0';
          for (std::uint32_t x = pass[0]; x < width; x += pass[2]) scanlines += pixel(x, y);
        }
      }
      return scanlines;
    }
    for (std::uint32_t y = 0; y < height; ++y) {
      scanlines += '\0';
      if (row) {
        scanlines += row(y);
        continue;
      }
      for (std::uint32_t x = 0; x < width; ++x) scanlines += pixel(x, y);
    }
    return scanlines;
  }

  ByteString Bytes() const {
    const ByteString scanlines = Scanlines();
    uLongf size = compressBound(static_cast<uLong>(scanlines.size()));
    ByteString compressed(size, '\0');
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(compressed.data()), &size,
                       reinterpret_cast<const Bytef*>(scanlines.data()),
                       static_cast<uLong>(scanlines.size())),
              Z_OK);
    compressed.resize(size);
    const ByteString header =
        BigEndian32(width) + BigEndian32(height) + AsChar(static_cast<std::uint8_t>(bit_depth)) +
        AsChar(static_cast<std::uint8_t>(colour_type)) + "\0\0"s + (interlaced ? '\x01' : '\0');
    return "\x89PNG\r\n\x1a\n"s + Chunk("IHDR", header) +
           (palette.empty() ? "" : Chunk("PLTE", palette)) + Chunk("IDAT", compressed) +
           Chunk("IEND", "");
  }
};

ByteString Rgb(const Colour& colour) {
  return {AsChar(colour.red), AsChar(colour.green), AsChar(colour.blue)};
}

// A truecolour swatch of cells `cell` pixels a side in the colours given.
HandMadePng Swatch(const GameColours& colours, std::uint32_t cell) {
  HandMadePng png;
  png.width = png.height = 16 * cell;
  png.pixel = [colours, cell](std::uint32_t x, std::uint32_t y) {
    return Rgb(colours[y / cell * 16 + x / cell]);
  };
  return png;
}

TEST(PngPalette, AnIndexedImageGivesItsColourTableInOrder) {
  HandMadePng png;
  png.colour_type = 3;
  png.bit_depth = 4;  // 16 colours, two pixels a byte
  for (int k = 0; k < 16; ++k) {
    png.palette += Rgb({static_cast<std::uint8_t>(16 * k), static_cast<std::uint8_t>(255 - k), 9});
  }
  png.row = [](std::uint32_t y) { return ByteString(8, Byte(y * 17)); };
  const std::vector<Colour> colours = DecodePngPalette(png.Bytes());
  ASSERT_EQ(colours.size(), 16u);
  EXPECT_EQ(colours[0], (Colour{0, 255, 9}));
  EXPECT_EQ(colours[15], (Colour{240, 240, 9}));
}

TEST(PngPalette, ATruecolourOrGreySwatchGivesItsCellsRowByRow) {
  const GameColours colours = palette_testing::Distinct();
  std::vector<Colour> read = DecodePngPalette(Swatch(colours, 2).Bytes());
  EXPECT_TRUE(std::equal(read.begin(), read.end(), colours.begin(), colours.end()));
  HandMadePng interlaced = Swatch(colours, 2);  // its last row comes in the last pass
  interlaced.interlaced = true;
  read = DecodePngPalette(interlaced.Bytes());
  EXPECT_TRUE(std::equal(read.begin(), read.end(), colours.begin(), colours.end()));

  HandMadePng grey;  // 16-bit grey and alpha, one pixel a cell: k * 257 scales to k
  grey.colour_type = 4;
  grey.bit_depth = 16;
  grey.pixel = [](std::uint32_t x, std::uint32_t y) {
    const std::uint32_t k = y * 16 + x;
    return ByteString{Byte(k), Byte(k), Byte(x * 16), '\x01'};
  };
  read = DecodePngPalette(grey.Bytes());
  ASSERT_EQ(read.size(), 256u);
  EXPECT_EQ(read[0], (Colour{0, 0, 0}));
  EXPECT_EQ(read[200], (Colour{200, 200, 200}));
}

TEST(PngPalette, WritesAnIndexedSwatchThatReadsBackBothWays) {
  const GameColours colours = palette_testing::Distinct();
  const ByteString png = EncodePngPalette(colours);
  ASSERT_TRUE(LooksLikePng(png));
  // IHDR: 256 x 256, 8 bits, indexed.
  EXPECT_EQ(png.substr(16, 10), BigEndian32(256) + BigEndian32(256) + "\x08\x03"s);
  std::vector<Colour> read = DecodePngPalette(png);
  EXPECT_TRUE(std::equal(read.begin(), read.end(), colours.begin(), colours.end()));
  // The same colours as a picture: the cells drawn in the table's colours, in index order.
  const std::size_t plte = png.find("PLTE");
  ASSERT_NE(plte, std::string::npos);
  EXPECT_EQ(png.substr(plte + 4, 6), Rgb(colours[0]) + Rgb(colours[1]));
}

// A swatch whose compressed image data goes on after its last row: the rows end the first
// IDAT chunk (flushed there), and `trailing_zeros` more bytes follow them in the same stream,
// in IDAT chunks of 256 bytes, without IEND.
ByteString SwatchWithDataAfterTheRows(const GameColours& colours, std::size_t trailing_zeros) {
  ByteString scanlines;
  for (std::uint32_t y = 0; y < 16; ++y) {
    scanlines += '\0';
    for (std::uint32_t x = 0; x < 16; ++x) scanlines += Rgb(colours[y * 16 + x]);
  }
  z_stream stream{};
  EXPECT_EQ(deflateInit(&stream, Z_BEST_COMPRESSION), Z_OK);
  ByteString compressed;
  auto deflate_all = [&](ByteString input, int flush) {
    stream.next_in = reinterpret_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    int status = Z_OK;
    do {
      std::array<char, 4096> out{};
      stream.next_out = reinterpret_cast<Bytef*>(out.data());
      stream.avail_out = static_cast<uInt>(out.size());
      status = deflate(&stream, flush);
      compressed.append(out.data(), out.size() - stream.avail_out);
    } while (stream.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
  };
  deflate_all(scanlines, Z_FULL_FLUSH);
  const std::size_t rows_end = compressed.size();
  deflate_all(ByteString(trailing_zeros, '\0'), Z_FINISH);
  deflateEnd(&stream);
  const ByteString header = BigEndian32(16) + BigEndian32(16) + "\x08\x02\0\0\0"s;
  ByteString png = "\x89PNG\r\n\x1a\n"s + Chunk("IHDR", header) +
                   Chunk("IDAT", ByteView(compressed).substr(0, rows_end));
  for (std::size_t at = rows_end; at < compressed.size(); at += 256) {
    png += Chunk("IDAT", ByteView(compressed).substr(at, 256));
  }
  return png;
}

TEST(PngPalette, ASwatchIsReadNoFurtherThanItsLastRow) {
  // Compressed data after the last row can inflate to a thousand times its size; libpng
  // would inflate all of it to tell that it is there. The file is cut in the middle of it,
  // where a read that went on would fail for the missing end.
  const GameColours colours = palette_testing::Distinct();
  const ByteString whole = SwatchWithDataAfterTheRows(colours, std::size_t{4} << 20);
  constexpr std::size_t kTrailingChunk = 12 + 256;  // length, type, 256 bytes, CRC
  const std::size_t rows_chunk_end = whole.find("IDAT", whole.find("IDAT") + 4) - 4;
  ASSERT_GT(whole.size(), rows_chunk_end + 10 * kTrailingChunk);
  const ByteString cut = whole.substr(0, rows_chunk_end + 2 * kTrailingChunk + 100);
  const std::vector<Colour> read = DecodePngPalette(cut);
  EXPECT_TRUE(std::equal(read.begin(), read.end(), colours.begin(), colours.end()));
  // A file whose rows themselves are cut short is still refused.
  EXPECT_EQ(Refusal([&] { DecodePngPalette(whole.substr(0, rows_chunk_end - 20)); }).substr(0, 5),
            "PNG: ");
}

TEST(PngPalette, WhatIsNoPaletteIsRefusedSayingWhy) {
  const GameColours colours = palette_testing::Distinct();
  HandMadePng odd = Swatch(colours, 2);
  odd.width = 40;
  odd.pixel = [](std::uint32_t, std::uint32_t) { return ByteString(3, '\x20'); };
  EXPECT_EQ(Refusal([&] { DecodePngPalette(odd.Bytes()); }),
            "a PNG of 40 x 32 pixels that is neither indexed nor a swatch of 16 x 16 cells");

  HandMadePng blurred = Swatch(colours, 2);
  blurred.pixel = [colours](std::uint32_t x, std::uint32_t y) {
    return x == 7 && y == 4 ? Rgb({1, 2, 3}) : Rgb(colours[y / 2 * 16 + x / 2]);
  };
  EXPECT_EQ(Refusal([&] { DecodePngPalette(blurred.Bytes()); }),
            "PNG swatch: cell 35 (row 2, column 3) is not of one colour");

  HandMadePng huge = Swatch(colours, 1);
  huge.width = 2064;
  huge.height = 16;
  huge.pixel = [](std::uint32_t, std::uint32_t) { return ByteString(3, '\0'); };
  EXPECT_EQ(Refusal([&] { DecodePngPalette(huge.Bytes()); }),
            "a PNG swatch of 2064 x 16 pixels, larger than 2048 x 2048");

  const ByteString good = Swatch(colours, 1).Bytes();
  ByteString damaged = good;
  damaged[29] = AsChar(static_cast<std::uint8_t>(damaged[29]) ^ 1);  // IHDR's CRC
  EXPECT_EQ(Refusal([&] { DecodePngPalette(damaged); }), "PNG: IHDR: CRC error");
  EXPECT_EQ(Refusal([&] { DecodePngPalette(good.substr(0, good.size() - 40)); }).substr(0, 5),
            "PNG: ");
  EXPECT_EQ(Refusal([&] { DecodePngPalette(good.substr(0, 7)); }), "not a PNG file");
  EXPECT_EQ(Refusal([&] { DecodePngPalette("GIF89a"); }), "not a PNG file");
}

}  // namespace
}  // namespace murvo::tool
