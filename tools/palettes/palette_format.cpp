#include "tools/palettes/palette_format.hpp"

#include <algorithm>
#include <array>

#include "tools/palettes/gpl_palette.hpp"
#include "tools/palettes/jasc_palette.hpp"
#include "tools/palettes/palette_text.hpp"
#include "tools/palettes/png_palette.hpp"
#include "tools/palettes/raw_palette.hpp"
#include "tools/text/message_text.hpp"
#include "tools/text/tool_error.hpp"

namespace murvo::tool {

namespace {

struct FormatNames {
  PaletteFormat format;
  std::string_view name;
  std::string_view extension;
};

constexpr std::array<FormatNames, 7> kFormats = {{
    {PaletteFormat::kRiff, "riff", ".pal"},
    {PaletteFormat::kJasc, "jasc", ""},  // also .pal: its content tells it from RIFF
    {PaletteFormat::kGpl, "gpl", ".gpl"},
    {PaletteFormat::kAct, "act", ".act"},
    {PaletteFormat::kVga, "vga", ".vga"},
    {PaletteFormat::kPng, "png", ".png"},
    {PaletteFormat::kExe, "exe", ".exe"},
}};

bool EndsWithIgnoringCase(std::string_view text, std::string_view ending) {
  if (ending.empty() || text.size() < ending.size()) return false;
  return std::equal(ending.begin(), ending.end(), text.end() - static_cast<long>(ending.size()),
                    [](char a, char b) {
                      auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
                      return lower(a) == lower(b);
                    });
}

bool AnyAboveSixBits(ByteView bytes) {
  return std::any_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<std::uint8_t>(c) > 63; });
}

}  // namespace

std::optional<PaletteFormat> PaletteFormatNamed(std::string_view name) {
  for (const FormatNames& format : kFormats) {
    if (format.name == name) return format.format;
  }
  return std::nullopt;
}

std::string_view PaletteFormatName(PaletteFormat format) {
  for (const FormatNames& names : kFormats) {
    if (names.format == format) return names.name;
  }
  return {};
}

std::string PaletteFormatList(bool with_sources) {
  std::string list;
  for (const FormatNames& format : kFormats) {
    if (!with_sources && !IsWritable(format.format)) continue;
    if (!list.empty()) list += ", ";
    list += format.name;
  }
  return list;
}

bool IsWritable(PaletteFormat format) {
  return format != PaletteFormat::kExe;
}

bool IsText(PaletteFormat format) {
  return format == PaletteFormat::kJasc || format == PaletteFormat::kGpl;
}

std::optional<PaletteFormat> PaletteFormatOfName(std::string_view path) {
  for (const FormatNames& format : kFormats) {
    if (EndsWithIgnoringCase(path, format.extension)) return format.format;
  }
  return std::nullopt;
}

PaletteFormat DetectPaletteFormat(ByteView bytes, std::string_view path) {
  if (bytes.starts_with("RIFF")) return PaletteFormat::kRiff;
  if (LooksLikePng(bytes)) return PaletteFormat::kPng;
  if (FirstLineIs(bytes, kJascHeader)) return PaletteFormat::kJasc;
  if (FirstLineIs(bytes, kGplHeader)) return PaletteFormat::kGpl;
  if (LooksLikeExecutable(bytes)) return PaletteFormat::kExe;
  // A text palette saved in another form than the tool reads would go by its name, and a
  // .pal would be refused as "not a RIFF file".
  for (const std::string_view header : {kJascHeader, kGplHeader}) {
    if (auto problem = TextFormProblem(bytes, header)) throw ToolError(*problem);
  }
  // .pal says little: RIFF, JASC-PAL and raw files all go by it.
  const std::optional<PaletteFormat> by_name = PaletteFormatOfName(path);
  if (by_name && by_name != PaletteFormat::kRiff) return *by_name;
  if (bytes.size() == kActSizeWithCount) return PaletteFormat::kAct;
  if (bytes.size() == kActSize) {
    if (AnyAboveSixBits(bytes)) return PaletteFormat::kAct;
    throw ToolError(
        "768 bytes of values from 0 to 63: a raw VGA palette or a dark Photoshop ACT one; "
        "say which with --from vga or --from act");
  }
  if (by_name) return *by_name;
  throw ToolError("not a palette format that its content or name tells; name it with --from (" +
                  PaletteFormatList(true) + ")");
}

std::vector<Colour> DecodePalette(PaletteFormat format, ByteView bytes) {
  switch (format) {
    case PaletteFormat::kRiff:
      return DecodeRiffPalette(bytes);
    case PaletteFormat::kJasc:
      return DecodeJascPalette(bytes);
    case PaletteFormat::kGpl:
      return DecodeGplPalette(bytes);
    case PaletteFormat::kAct:
      return DecodeActPalette(bytes);
    case PaletteFormat::kVga:
      return DecodeVgaPalette(bytes);
    case PaletteFormat::kPng:
      return DecodePngPalette(bytes);
    case PaletteFormat::kExe:
      return DecodeGamePalette(bytes);
  }
  return {};
}

ByteString EncodePalette(PaletteFormat format, const GameColours& colours, std::string_view name) {
  switch (format) {
    case PaletteFormat::kRiff:
      return EncodeRiffPalette(colours);
    case PaletteFormat::kJasc:
      return EncodeJascPalette(colours);
    case PaletteFormat::kGpl:
      return EncodeGplPalette(colours, name);
    case PaletteFormat::kAct:
      return EncodeActPalette(colours);
    case PaletteFormat::kVga:
      return EncodeVgaPalette(colours);
    case PaletteFormat::kPng:
      return EncodePngPalette(colours);
    case PaletteFormat::kExe:
      break;
  }
  throw ToolError("exe is a palette source only; the editor's \"Change palettte\" writes it");
}

GamePalette FitToGame(std::span<const Colour> colours, bool first_256) {
  const std::size_t count = colours.size();
  const std::string counted = Counted(count, "colour");
  GamePalette palette;
  if (count == 0) throw ToolError("a palette without colours");
  if (count > palette.colours.size() && !first_256) {
    throw ToolError(counted + ", more than the game's 256; --first-256 keeps the first 256");
  }
  const std::size_t kept = std::min(count, palette.colours.size());
  std::copy_n(colours.begin(), kept, palette.colours.begin());
  if (count < palette.colours.size()) {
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
