#include "tools/palettes/png_palette.hpp"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "tools/text/tool_error.hpp"

// libpng reports a failure by a longjmp back to the setjmp of the function that called it.
// Each function below that sets the jump point keeps only trivially destructible locals, and
// the callbacks libpng calls hold nothing that needs destroying, so the jump skips no
// destructor. Everything with a destructor lives in the callers, outside the jump.

namespace murvo::tool {

namespace {

constexpr std::size_t kSignatureSize = 8;
constexpr std::size_t kWrittenSide = kSwatchCells * kSwatchCellPixels;
// What the written file may grow to: the image data of a swatch compresses to a few hundred
// bytes, so this is never reached; it lets the write callback append without allocating.
constexpr std::size_t kLargestWrittenFile = 4 * kWrittenSide * (kWrittenSide + 1);

// libpng's message for the failure that ended a read or a write.
struct ErrorMessage {
  std::array<char, 160> text{};
};

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
  auto* error = static_cast<ErrorMessage*>(png_get_error_ptr(png));
  std::snprintf(error->text.data(), error->text.size(), "%s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

struct MemoryInput {
  ByteView bytes;
  std::size_t at = 0;
  // Set once the image's last row is decoded. libpng would then go on inflating whatever
  // compressed data follows, up to the end of the data (gigabytes of it from a small file)
  // only to warn that there was some: the read is ended there instead.
  bool rows_done = false;
  int last_pass = 0;
  png_uint_32 last_row = 0;
};

// libpng's failure for the read that is ended on purpose after the last row.
constexpr char kRowsDone[] = "all rows read";

void ReadFromMemory(png_structp png, png_bytep into, std::size_t length) {
  auto* input = static_cast<MemoryInput*>(png_get_io_ptr(png));
  if (input->rows_done) png_error(png, kRowsDone);
  if (length > input->bytes.size() - input->at) png_error(png, "the file ends too early");
  std::memcpy(into, input->bytes.data() + input->at, length);
  input->at += length;
}

void WriteToMemory(png_structp png, png_bytep from, std::size_t length) {
  auto* output = static_cast<ByteString*>(png_get_io_ptr(png));
  if (length > output->capacity() - output->size()) png_error(png, "the image grew too large");
  output->append(reinterpret_cast<const char*>(from), length);  // within capacity: no allocation
}

void FlushMemory(png_structp) {}

// libpng's structures for one read or one write, destroyed on every way out.
enum class PngUse { kRead, kWrite };
template <PngUse kUse>
class PngStructs {
 public:
  PngStructs()
      : png_(kUse == PngUse::kRead
                 ? png_create_read_struct(PNG_LIBPNG_VER_STRING, &error_, OnError, OnWarning)
                 : png_create_write_struct(PNG_LIBPNG_VER_STRING, &error_, OnError, OnWarning)),
        info_(png_ != nullptr ? png_create_info_struct(png_) : nullptr) {
    if (info_ == nullptr) {
      Destroy();
      throw ToolError(kUse == PngUse::kRead ? "libpng could not start reading"
                                            : "libpng could not start writing");
    }
  }
  ~PngStructs() { Destroy(); }
  PngStructs(const PngStructs&) = delete;
  PngStructs& operator=(const PngStructs&) = delete;

  png_structp png() const { return png_; }
  png_infop info() const { return info_; }
  [[noreturn]] void Fail() const { throw ToolError(std::string("PNG: ") + error_.text.data()); }

 private:
  // Either pointer may be null: libpng leaves what was never made.
  void Destroy() {
    if constexpr (kUse == PngUse::kRead) {
      png_destroy_read_struct(&png_, &info_, nullptr);
    } else {
      png_destroy_write_struct(&png_, &info_);
    }
  }

  ErrorMessage error_;
  png_structp png_;
  png_infop info_;
};
using PngReader = PngStructs<PngUse::kRead>;
using PngWriter = PngStructs<PngUse::kWrite>;

// Called for each row as it is decoded, before libpng finishes the image data: notes the
// last row of the last pass, after which nothing more is read.
void OnRowDecoded(png_structp png, png_row_infop, png_bytep) {
  auto* input = static_cast<MemoryInput*>(png_get_io_ptr(png));
  if (png_get_current_pass_number(png) == input->last_pass &&
      png_get_current_row_number(png) == input->last_row) {
    input->rows_done = true;
  }
}

// The header chunks up to the image data, and for any image but an indexed one the
// transformations to 8-bit red, green, blue.
bool ReadHeader(png_structp png, png_infop info, MemoryInput* input) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, input, ReadFromMemory);
  png_read_info(png, info);
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
    // Pass 6 of an interlaced image holds the odd rows, and a swatch's height is even.
    input->last_pass = png_get_interlace_type(png, info) == PNG_INTERLACE_NONE ? 0 : 6;
    input->last_row = png_get_image_height(png, info) - 1;
    png_set_read_user_transform_fn(png, OnRowDecoded);
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
  }
  return true;
}

bool ReadRows(png_structp png, png_bytepp rows, const MemoryInput& input) {
  if (setjmp(png_jmpbuf(png))) return input.rows_done;
  png_read_image(png, rows);
  return true;
}

bool WriteSwatch(png_structp png, png_infop info, ByteString* output, const png_color* table,
                 png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, output, WriteToMemory, FlushMemory);
  constexpr auto kSide = static_cast<png_uint_32>(kWrittenSide);
  png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, table, kPaletteColours);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

std::vector<Colour> ColourTable(const PngReader& reader) {
  png_colorp table = nullptr;
  int count = 0;
  if (png_get_PLTE(reader.png(), reader.info(), &table, &count) == 0 || count <= 0) {
    throw ToolError("an indexed PNG without a colour table");
  }
  std::vector<Colour> colours(static_cast<std::size_t>(count));
  for (std::size_t k = 0; k < colours.size(); ++k) {
    colours[k] = {table[k].red, table[k].green, table[k].blue};
  }
  return colours;
}

std::vector<Colour> SwatchCells(const PngReader& reader, const MemoryInput& input) {
  const std::size_t width = png_get_image_width(reader.png(), reader.info());
  const std::size_t height = png_get_image_height(reader.png(), reader.info());
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  if (width % kSwatchCells != 0 || height % kSwatchCells != 0) {
    throw ToolError("a PNG of " + size +
                    " pixels that is neither indexed nor a swatch of 16 x 16 cells");
  }
  if (width > kLargestSwatch || height > kLargestSwatch) {
    throw ToolError("a PNG swatch of " + size + " pixels, larger than 2048 x 2048");
  }
  if (png_get_rowbytes(reader.png(), reader.info()) != 3 * width) {
    throw ToolError("PNG: unexpected row size after conversion to 8-bit RGB");
  }
  std::vector<png_byte> pixels(3 * width * height);
  std::vector<png_bytep> rows(height);
  for (std::size_t y = 0; y < height; ++y) rows[y] = pixels.data() + 3 * width * y;
  if (!ReadRows(reader.png(), rows.data(), input)) reader.Fail();

  const std::size_t cell_width = width / kSwatchCells;
  const std::size_t cell_height = height / kSwatchCells;
  std::vector<Colour> colours(kPaletteColours);
  for (std::size_t k = 0; k < colours.size(); ++k) {
    const std::size_t top = k / kSwatchCells * cell_height;
    const std::size_t left = k % kSwatchCells * cell_width;
    const png_byte* first = rows[top] + 3 * left;
    for (std::size_t y = top; y < top + cell_height; ++y) {
      for (std::size_t x = left; x < left + cell_width; ++x) {
        if (std::memcmp(rows[y] + 3 * x, first, 3) != 0) {
          throw ToolError("PNG swatch: cell " + std::to_string(k) + " (row " +
                          std::to_string(k / kSwatchCells) + ", column " +
                          std::to_string(k % kSwatchCells) + ") is not of one colour");
        }
      }
    }
    colours[k] = {first[0], first[1], first[2]};
  }
  return colours;
}

}  // namespace

bool LooksLikePng(ByteView bytes) {
  return bytes.size() >= kSignatureSize &&
         png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, kSignatureSize) == 0;
}

ByteString EncodePngPalette(const GameColours& colours) {
  std::array<png_color, kPaletteColours> table{};
  for (std::size_t k = 0; k < table.size(); ++k) {
    table[k] = {colours[k].red, colours[k].green, colours[k].blue};
  }
  std::vector<png_byte> pixels(kWrittenSide * kWrittenSide);
  std::vector<png_bytep> rows(kWrittenSide);
  for (std::size_t y = 0; y < kWrittenSide; ++y) {
    rows[y] = pixels.data() + kWrittenSide * y;
    for (std::size_t x = 0; x < kWrittenSide; ++x) {
      rows[y][x] =
          static_cast<png_byte>(y / kSwatchCellPixels * kSwatchCells + x / kSwatchCellPixels);
    }
  }
  ByteString output;
  output.reserve(kLargestWrittenFile);
  const PngWriter writer;
  if (!WriteSwatch(writer.png(), writer.info(), &output, table.data(), rows.data())) {
    writer.Fail();
  }
  return output;
}

std::vector<Colour> DecodePngPalette(ByteView bytes) {
  if (!LooksLikePng(bytes)) throw ToolError("not a PNG file");
  const PngReader reader;
  MemoryInput input{bytes};
  if (!ReadHeader(reader.png(), reader.info(), &input)) reader.Fail();
  if (png_get_color_type(reader.png(), reader.info()) == PNG_COLOR_TYPE_PALETTE) {
    return ColourTable(reader);
  }
  return SwatchCells(reader, input);
}

}  // namespace murvo::tool
