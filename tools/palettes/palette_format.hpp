#pragma once
// The palette formats the tool reads and writes, told apart by a file's content and name,
// and the one way every palette is brought to the game's 256 colours.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/byte_string.hpp"
#include "tools/palettes/riff_palette.hpp"

namespace murvo::tool {

enum class PaletteFormat { kRiff, kJasc, kGpl, kAct, kVga, kPng, kExe };

// Everything about one format, in one row of one table (palette_format.cpp): a new format is
// a new row there and its own reader and writer beside them in palettes/.
struct PaletteFormatEntry {
  PaletteFormat format;
  std::string_view name;              // as --from, --to and --format name it
  std::string_view extension;         // the one that names it, or none (JASC-PAL goes by .pal)
  std::string_view description;       // for the help: what it is
  bool text;                          // written as text, and so may go to standard output
  bool (*recognise)(ByteView bytes);  // its signature; nullptr: told by name or size only
  std::vector<Colour> (*decode)(ByteView bytes);
  // nullptr: a source only.
  ByteString (*encode)(const GameColours& colours, std::string_view name);
};

std::span<const PaletteFormatEntry> PaletteFormats();

// The names of --from, --to and --format: riff, jasc, gpl, act, vga, png, exe.
std::optional<PaletteFormat> PaletteFormatNamed(std::string_view name);
std::string_view PaletteFormatName(PaletteFormat format);
// "riff, jasc, gpl, act, vga, png" and, when sources are listed, "exe".
std::string PaletteFormatList(bool with_sources, std::string_view separator = ", ");
// The text formats: "jasc and gpl".
std::string TextPaletteFormatList();
// Every format with what it is, for the help: "riff (RIFF PAL, ...), ... and, as a source
// only, exe (murvo.exe)".
std::string DescribedPaletteFormats();

// murvo.exe is a source only: the editor's "Change palettte" is what writes it.
bool IsWritable(PaletteFormat format);
// A text format, which may be written to standard output.
bool IsText(PaletteFormat format);

// What a file's extension says, letter case ignored: .pal is RIFF (the editor's own, and
// what a .pal output becomes), .gpl, .act, .vga, .png and .exe their formats.
std::optional<PaletteFormat> PaletteFormatOfName(std::string_view path);

// The format of a palette to read: its signature (RIFF, PNG, JASC-PAL, GIMP, a DOS
// executable), else its name, else an ACT file's size; a .pal file without a signature is
// taken as RIFF. Raw VGA and a dark ACT file are both 768 bytes of values below 64: only the
// name (.vga or .act) or --from tells them apart, and without one ToolError asks for it, as
// it does for a file that nothing tells.
PaletteFormat DetectPaletteFormat(ByteView bytes, std::string_view path);

// The colours of a file of the format, as many as it holds, in index order. ToolError saying
// what is wrong (without the file's name, which the caller adds).
std::vector<Colour> DecodePalette(PaletteFormat format, ByteView bytes);

// The file of a writable format. `name` is the palette's name where the format has one.
ByteString EncodePalette(PaletteFormat format, const GameColours& colours, std::string_view name);

// Exactly the game's 256 colours: fewer are filled up with black, more are refused unless
// `first_256` keeps the first 256. `note` says what was filled or dropped.
struct GamePalette {
  GameColours colours{};
  std::optional<std::string> note;
};
GamePalette FitToGame(std::span<const Colour> colours, bool first_256);

}  // namespace murvo::tool
