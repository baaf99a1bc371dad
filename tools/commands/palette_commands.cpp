#include "tools/commands/palette_commands.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "layouts/palette_block.hpp"
#include "tools/cli/exit_status.hpp"
#include "tools/commands/command_support.hpp"
#include "tools/files/backups.hpp"
#include "tools/files/file_access.hpp"
#include "tools/palettes/palette_format.hpp"
#include "tools/palettes/palette_show.hpp"
#include "tools/palettes/raw_palette.hpp"
#include "tools/text/message_text.hpp"
#include "tools/text/tool_error.hpp"
#include "weapons/files/weapon_table.hpp"

namespace murvo::tool {

namespace {

constexpr std::string_view kSourceOnly =
    "exe is a palette source only; the editor's \"Change palettte\" writes murvo.exe";

bool HasExtension(const std::string& path) {
  const std::string name = path.substr(path.find_last_of('/') + 1);
  const std::size_t dot = name.find_last_of('.');
  return dot != std::string::npos && dot != 0;
}

// The format an output is written in: the one named, else the output name's extension's,
// else (no extension: "-", /dev/stdout) RIFF, the format the editor imports. Nothing for an
// extension that names no format: a guess would write a file that its name belies.
std::optional<PaletteFormat> OutputFormat(const std::optional<std::string>& named,
                                          const std::string& output) {
  if (named) return PaletteFormatNamed(*named);
  if (!HasExtension(output)) return PaletteFormat::kRiff;
  return PaletteFormatOfName(output);
}

std::string FormatProblem(const std::string& option, const std::string& name, bool written) {
  const std::optional<PaletteFormat> format = PaletteFormatNamed(name);
  if (!format) {
    return "--" + option + ": unknown palette format '" + name + "' (" +
           PaletteFormatList(!written) + ")";
  }
  if (written && !IsWritable(*format)) {
    return "--" + option + ": " + std::string(kSourceOnly);
  }
  return {};
}

constexpr auto kColours = static_cast<std::size_t>(kPaletteColours);

struct LoadedPalette {
  std::string path;
  GamePalette palette;
};

// The most of a palette file that is read: far above any palette, swatch or indexed sprite
// sheet, and still a bound on what is read.
constexpr std::size_t kLongestPaletteFile = std::size_t{64} << 20;

// A palette source's bytes. Of a game executable only the bytes up to the end of its palette
// are read, however long the file is; a file that ends before that was read whole already.
ByteString ReadPaletteSource(const std::string& path, const std::optional<std::string>& from) {
  if (path != kStandardStream && (!from || *from == "exe")) {
    constexpr auto kHead = static_cast<std::size_t>(kLastPaletteBlockPosition);
    ByteString head = ReadInput(path, kHead);
    if (from || LooksLikeExecutable(head) || head.size() < kHead) return head;
  }
  return ReadWholeInput(path, kLongestPaletteFile);
}

struct SourceColours {
  std::string path;
  std::vector<Colour> colours;
};

// The colours of the first operand (the game executable when there is none), as many as it
// holds, in the format --from names or the file tells.
SourceColours LoadColours(const CommandLine& line) {
  const std::string path =
      line.operands.empty() ? Named(line.exe, kGameFileName) : line.operands.front();
  const ByteString bytes = ReadPaletteSource(path, line.from);
  try {
    const PaletteFormat format =
        line.from ? *PaletteFormatNamed(*line.from) : DetectPaletteFormat(bytes, path);
    return {path, DecodePalette(format, bytes)};
  } catch (const ToolError& error) {
    throw ToolError(path + ": " + error.what());
  }
}

// The palette of the first operand brought to 256 colours; a note about the filling goes to
// `err`.
LoadedPalette LoadPalette(const CommandLine& line, std::ostream& err) {
  const SourceColours source = LoadColours(line);
  try {
    LoadedPalette loaded{source.path, FitToGame(source.colours, line.first_256)};
    if (loaded.palette.note) err << source.path << ": note: " << *loaded.palette.note << "\n";
    return loaded;
  } catch (const ToolError& error) {
    throw ToolError(source.path + ": " + error.what());
  }
}

ByteString PaletteBlock(InputFile& game) {
  if (game.size() < kLastPaletteBlockPosition) {
    throw ToolError(game.path() + ": " + TooShortForPalette(game.size()));
  }
  return game.Read(kPaletteBlockPosition, kPaletteBlockSize);
}

// The palette's name in the formats that carry one: the source's file name without its
// directory and extension.
std::string PaletteName(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  if (const std::size_t dot = name.find_last_of('.'); dot != 0 && dot != std::string::npos) {
    name.resize(dot);
  }
  return name;
}

void WritePalette(const CommandLine& line, const std::optional<std::string>& named,
                  const LoadedPalette& loaded, std::ostream& out) {
  const PaletteFormat format = *OutputFormat(named, *line.output);
  Deliver(line.output, EncodePalette(format, loaded.palette.colours, PaletteName(loaded.path)),
          {loaded.path}, out);
}

}  // namespace

std::string PaletteOptionProblem(const CommandLine& line, bool writes_palette) {
  const std::string who = line.command + ": ";
  if (line.from) {
    if (std::string problem = FormatProblem("from", *line.from, false); !problem.empty()) {
      return who + problem;
    }
  }
  const std::optional<std::string>& named = line.format ? line.format : line.to;
  if (named) {
    const std::string option = line.format ? "format" : "to";
    if (std::string problem = FormatProblem(option, *named, true); !problem.empty()) {
      return who + problem;
    }
  }
  if (!writes_palette || !line.output) return {};
  const std::optional<PaletteFormat> format = OutputFormat(named, *line.output);
  if (!format) {
    return who + *line.output + ": the extension names no palette format; name one with --" +
           (line.command == "palette-export" ? "format" : "to") + " (" + PaletteFormatList(false) +
           ")";
  }
  if (format && !IsWritable(*format)) return who + std::string(kSourceOnly);  // by its name
  if (format && *line.output == "-" && !IsText(*format)) {
    return who + std::string(PaletteFormatName(*format)) +
           " is a binary format, not written to standard output (" + TextPaletteFormatList() +
           " are text)";
  }
  return {};
}

int PaletteShow(const CommandLine& line, std::ostream& out, std::ostream& err) {
  const LoadedPalette loaded = LoadPalette(line, err);
  // Colours only when the stream is the process's standard output and that is a terminal.
  const bool to_terminal = &out == &std::cout && ::isatty(STDOUT_FILENO) == 1;
  Deliver(
      std::nullopt,
      RenderPalette(loaded.palette.colours, ChooseShowStyle(to_terminal, std::getenv("NO_COLOR"),
                                                            std::getenv("COLORTERM"))),
      {}, out);
  return kExitSuccess;
}

int PaletteConvert(const CommandLine& line, std::ostream& out, std::ostream& err) {
  WritePalette(line, line.to, LoadPalette(line, err), out);
  return kExitSuccess;
}

int PaletteImport(const CommandLine& line, std::ostream& out, std::ostream& err) {
  const std::string exe = Named(line.exe, kGameFileName);
  const SourceColours source = LoadColours(line);
  if (source.colours.size() > kColours) {
    const GamePalette first = [&] {
      try {
        return FitToGame(source.colours, line.first_256);
      } catch (const ToolError& error) {
        throw ToolError(source.path + ": " + error.what());
      }
    }();
    err << EscapedForTerminal(source.path) << ": note: " << *first.note << "\n";
  }
  if (source.colours.empty()) throw ToolError(source.path + ": a palette without colours");
  const std::size_t count = std::min<std::size_t>(source.colours.size(), kColours);
  InputFile game = OpenGameToChange(exe, line.dry_run, err);
  const ByteString before = PaletteBlock(game);
  // As "Change palettte" copies an entry: red, green and blue, the low two bits dropped. The
  // entries the file does not hold keep the game's colours.
  ByteString block = before;
  std::size_t changed = 0;
  for (std::size_t entry = 0; entry < count; ++entry) {
    const Colour& colour = source.colours[entry];
    const ByteString six_bits = {AsChar(SixBitIntensity(colour.red)),
                                 AsChar(SixBitIntensity(colour.green)),
                                 AsChar(SixBitIntensity(colour.blue))};
    changed += block.substr(3 * entry, 3) != six_bits ? 1 : 0;
    block.replace(3 * entry, 3, six_bits);
  }
  if (count < kColours) {
    out << EscapedForTerminal(source.path) << ": " << Counted(count, "colour") << ", colour"
        << (count == 1 ? " 0" : "s 0 to " + std::to_string(count - 1)) << "; the game's "
        << (count == kColours - 1 ? "colour 255" : "colours " + std::to_string(count) + " to 255")
        << " kept (" << kColours - count << ")\n";
  }
  if (!GoesOnToWrite(changed, "colour", exe, line.dry_run, out)) return kExitSuccess;
  BackUpBeforeChange(exe);
  ReplaceWithPatches(exe, game, {Patch{kPaletteBlockPosition, block}});
  out << Counted(changed, "colour") << " changed in " << EscapedForTerminal(exe) << "\n";
  return kExitSuccess;
}

int PaletteExport(const CommandLine& line, std::ostream& out, std::ostream& err) {
  CommandLine from_game = line;
  from_game.from = "exe";
  from_game.operands.clear();  // the game executable: --exe, its operand, or murvo.exe
  WritePalette(line, line.format, LoadPalette(from_game, err), out);
  return kExitSuccess;
}

}  // namespace murvo::tool
