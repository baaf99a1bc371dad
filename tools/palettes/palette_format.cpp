/*
 * Ties the palette formats together through one constant table, kFormats, whose rows hold names,
 * flags and the functions that recognise, read and write. Lookups, help lists and conversions go
 * through that table, so they agree with one another. A palette of unknown format can pass from
 * DetectPaletteFormat to DecodePalette to FitToGame, and EncodePalette turns the resulting 256
 * colours into a file. No state is kept between calls, and what cannot be told, written or fitted
 * is refused with a ToolError.
 */
#include "tools/palettes/palette_format.hpp"

#include <algorithm>
#include <string>

#include "tools/palettes/gpl_palette.hpp"
#include "tools/palettes/jasc_palette.hpp"
#include "tools/palettes/palette_text.hpp"
#include "tools/palettes/png_palette.hpp"
#include "tools/palettes/raw_palette.hpp"
#include "tools/text/message_text.hpp"
#include "tools/text/tool_error.hpp"

namespace murvo::tool {

namespace {

// Row order is the order in which the lists name the formats. The lambdas capture nothing, as
// conversion to a plain function pointer demands, and bring the writers to one signature, dropping
// the palette name where a writer takes none.
constexpr PaletteFormatEntry kFormats[] = {
    {PaletteFormat::kRiff, "riff", ".pal", "RIFF PAL, what \"Change palettte\" imports", false,
     [](ByteView bytes) { return bytes.starts_with("RIFF"); }, DecodeRiffPalette,
     [](const GameColours& colours, std::string_view) { return EncodeRiffPalette(colours); }},
    // Also .pal: its content tells it from RIFF.
    {PaletteFormat::kJasc, "jasc", "", "JASC-PAL", true,
     [](ByteView bytes) { return FirstLineIs(bytes, kJascHeader); }, DecodeJascPalette,
     [](const GameColours& colours, std::string_view) { return EncodeJascPalette(colours); }},
    {PaletteFormat::kGpl, "gpl", ".gpl", "GIMP", true,
     [](ByteView bytes) { return FirstLineIs(bytes, kGplHeader); }, DecodeGplPalette,
     [](const GameColours& colours, std::string_view name) {
       return EncodeGplPalette(colours, name);
     }},
    {PaletteFormat::kAct, "act", ".act", "Photoshop, 768 or 772 bytes", false, nullptr,
     DecodeActPalette,
     [](const GameColours& colours, std::string_view) { return EncodeActPalette(colours); }},
    {PaletteFormat::kVga, "vga", ".vga", "768 bytes of 6-bit values, as the game holds them", false,
     nullptr, DecodeVgaPalette,
     [](const GameColours& colours, std::string_view) { return EncodeVgaPalette(colours); }},
    {PaletteFormat::kPng, "png", ".png",
     "a 16 x 16 swatch; read from an indexed PNG's colours or a swatch", false, LooksLikePng,
     DecodePngPalette,
     [](const GameColours& colours, std::string_view) { return EncodePngPalette(colours); }},
    {PaletteFormat::kExe, "exe", ".exe", "murvo.exe", false, LooksLikeExecutable, DecodeGamePalette,
     nullptr},
};

const PaletteFormatEntry& EntryOf(PaletteFormat format) {
  for (const PaletteFormatEntry& entry : kFormats) {
    if (entry.format == format) return entry;
  }
  return kFormats[0];  // every format has its row
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view ending) {
  // An empty ending would match every path, and a text shorter than the ending would put the start
  // iterator before the text.
  if (ending.empty() || text.size() < ending.size()) return false;
  return std::equal(ending.begin(), ending.end(), text.end() - static_cast<long>(ending.size()),
                    [](char a, char b) {
                      // Folds ASCII letters only, whatever the locale: 'P' is 80 - 65 + 97 = 112,
                      // which is 'p'.
                      auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
                      return lower(a) == lower(b);
                    });
}

bool AnyAboveSixBits(ByteView bytes) {
  // Where char is signed, byte 0xFF is -1 and would pass for a small value without the cast.
  return std::any_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<std::uint8_t>(c) > 63; });
}

}  // namespace

// The span views static storage, so it stays valid for the whole run.
std::span<const PaletteFormatEntry> PaletteFormats() {
  return kFormats;
}

std::optional<PaletteFormat> PaletteFormatNamed(std::string_view name) {
  for (const PaletteFormatEntry& format : kFormats) {
    if (format.name == name) return format.format;
  }
  return std::nullopt;
}

std::string_view PaletteFormatName(PaletteFormat format) {
  return EntryOf(format).name;
}

std::string PaletteFormatList(bool with_sources, std::string_view separator) {
  std::string list;
  for (const PaletteFormatEntry& format : kFormats) {
    if (!with_sources && !IsWritable(format.format)) continue;
    if (!list.empty()) list += separator;
    list += format.name;
  }
  return list;
}

std::string TextPaletteFormatList() {
  // Names are gathered first because the joiner depends on which one is last: three would read "a,
  // b and c".
  std::vector<std::string_view> names;
  for (const PaletteFormatEntry& format : kFormats) {
    if (format.text) names.push_back(format.name);
  }
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) list += i + 1 == names.size() ? " and " : ", ";
    list += names[i];
  }
  return list;
}

std::string DescribedPaletteFormats() {
  std::string written;
  std::string sources;
  for (const PaletteFormatEntry& format : kFormats) {
    // The encoder decides which list a row joins; the reference lets both lists share the joining
    // code.
    std::string& list = format.encode != nullptr ? written : sources;
    if (!list.empty()) list += ", ";
    list += std::string(format.name) + " (" + std::string(format.description) + ")";
  }
  return written + (sources.empty() ? "" : " and, as a source only, " + sources);
}

bool IsWritable(PaletteFormat format) {
  return EntryOf(format).encode != nullptr;
}

bool IsText(PaletteFormat format) {
  return EntryOf(format).text;
}

std::optional<PaletteFormat> PaletteFormatOfName(std::string_view path) {
  for (const PaletteFormatEntry& format : kFormats) {
    if (EndsWithIgnoringCase(path, format.extension)) return format.format;
  }
  return std::nullopt;
}

PaletteFormat DetectPaletteFormat(ByteView bytes, std::string_view path) {
  // No two formats' signatures match the same bytes, so their order does not matter.
  for (const PaletteFormatEntry& format : kFormats) {
    if (format.recognise != nullptr && format.recognise(bytes)) return format.format;
  }
  // A text palette saved in another form than the tool reads would go by its name, and a
  // .pal would be refused as "not a RIFF file".
  for (const std::string_view header : {kJascHeader, kGplHeader}) {
    if (auto problem = TextFormProblem(bytes, header)) throw ToolError(*problem);
  }
  // .pal says little: RIFF, JASC-PAL and raw files all go by it.
  const std::optional<PaletteFormat> by_name = PaletteFormatOfName(path);
  // A .pal name is held back until the end so that the size has its say first: 772 bytes named
  // x.pal are ACT, not RIFF.
  if (by_name && by_name != PaletteFormat::kRiff) return *by_name;
  if (bytes.size() == kActSizeWithCount) return PaletteFormat::kAct;
  if (bytes.size() == kActSize) {
    // One value above 63 rules out VGA, whose values have 6 bits. With none, both readings fit,
    // and a wrong guess would change the brightness of the whole palette.
    if (AnyAboveSixBits(bytes)) return PaletteFormat::kAct;
    throw ToolError(
        "768 bytes of values from 0 to 63: a raw VGA palette or a dark Photoshop ACT one; "
        "say which with --from vga or --from act");
  }
  // Only a .pal name gets this far; the RIFF reader then has the last word on the content.
  if (by_name) return *by_name;
  throw ToolError("not a palette format that its content or name tells; name it with --from (" +
                  PaletteFormatList(true) + ")");
}

std::vector<Colour> DecodePalette(PaletteFormat format, ByteView bytes) {
  return EntryOf(format).decode(bytes);
}

ByteString EncodePalette(PaletteFormat format, const GameColours& colours, std::string_view name) {
  const PaletteFormatEntry& entry = EntryOf(format);
  // Checked first, since calling through the null pointer would be undefined behaviour.
  if (entry.encode == nullptr) {
    throw ToolError(std::string(entry.name) +
                    " is a palette source only; the editor's \"Change palettte\" writes it");
  }
  return entry.encode(colours, name);
}

GamePalette FitToGame(std::span<const Colour> colours, bool first_256) {
  const std::size_t count = colours.size();
  const std::string counted = Counted(count, "colour");
  // The colours start out black, so copying fewer than 256 leaves the rest already filled.
  GamePalette palette;
  if (count == 0) throw ToolError("a palette without colours");
  if (count > palette.colours.size() && !first_256) {
    throw ToolError(counted + ", more than the game's 256; --first-256 keeps the first 256");
  }
  // 300 colours copy 256 and report 44 dropped; 16 copy 16 and report 16 to 255 as black, the
  // count being the first unfilled index.
  const std::size_t kept = std::min(count, palette.colours.size());
  std::copy_n(colours.begin(), kept, palette.colours.begin());
  if (count < palette.colours.size()) {
    // With 255 colours a single index is left, hence the singular.
    palette.note = counted + "; " +
                   (count == 255 ? "colour 255" : "colours " + std::to_string(count) + " to 255") +
                   " filled with black";
  } else if (count > palette.colours.size()) {
    palette.note = counted + "; the first 256 kept, " + std::to_string(count - kept) +
                   " dropped (--first-256)";
  }
  return palette;
}

}  // namespace murvo::tool
