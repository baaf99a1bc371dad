#include "tools/palette_commands.hpp"

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <optional>

#include "layouts/palette_block.hpp"
#include "tools/command_support.hpp"
#include "tools/commands.hpp"
#include "tools/file_access.hpp"
#include "tools/palette_format.hpp"
#include "tools/palette_show.hpp"
#include "tools/raw_palette.hpp"
#include "tools/tool_error.hpp"
#include "weapons/files/weapon_table.hpp"

namespace murvo::tool {

namespace {

constexpr std::string_view kSourceOnly =
    "exe is a palette source only; the editor's \"Change palettte\" writes murvo.exe";

// The format an output is written in: the one named, else the output name's, else RIFF, the
// format the editor imports.
std::optional<PaletteFormat> OutputFormat(const std::optional<std::string>& named,
                                          const std::string& output) {
  if (named) return PaletteFormatNamed(*named);
  return PaletteFormatOfName(output).value_or(PaletteFormat::kRiff);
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

// The palette of the first operand (the game executable when there is none), in the format
// --from names or the file tells, brought to 256 colours; a note about the filling goes to
// `err`.
LoadedPalette LoadPalette(const CommandLine& line, std::ostream& err) {
  const std::string path =
      line.operands.empty() ? Named(line.exe, kGameFileName) : line.operands.front();
  const ByteString bytes = ReadPaletteSource(path, line.from);
  try {
    const PaletteFormat format =
        line.from ? *PaletteFormatNamed(*line.from) : DetectPaletteFormat(bytes, path);
    LoadedPalette loaded{path, FitToGame(DecodePalette(format, bytes), line.first_256)};
    if (loaded.palette.note) err << path << ": note: " << *loaded.palette.note << "\n";
    return loaded;
  } catch (const ToolError& error) {
    throw ToolError(path + ": " + error.what());
  }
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
  if (format && !IsWritable(*format)) return who + std::string(kSourceOnly);  // by its name
  if (format && *line.output == "-" && !IsText(*format)) {
    return who + std::string(PaletteFormatName(*format)) +
           " is a binary format, not written to standard output (jasc and gpl are text)";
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

int PaletteExport(const CommandLine& line, std::ostream& out, std::ostream& err) {
  CommandLine from_game = line;
  from_game.from = "exe";
  from_game.operands.clear();  // the game executable: --exe, its operand, or murvo.exe
  WritePalette(line, line.format, LoadPalette(from_game, err), out);
  return kExitSuccess;
}

}  // namespace murvo::tool
