#pragma once
// What every palette reader's fuzz target checks, whatever the format:
// - the file is read within its own bytes (the input is the exact libFuzzer buffer);
// - the reader either refuses with a ToolError that says something (a line it names is a
//   line of the text) or gives at least one colour; no other exception escapes;
// - brought to the game's palette, it is refused exactly when it has more than 256 colours
//   and --first-256 is not given, and a note is made exactly when colours were filled or
//   dropped;
// - the 256 colours written in the same format read back as exactly those colours.
#include <algorithm>
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_check.hpp"
#include "tools/palettes/palette_format.hpp"
#include "tools/text/tool_error.hpp"

namespace murvo::fuzz {

inline void CheckLineNamed(const std::string& message, std::string_view text) {
  if (!message.starts_with("line ")) return;
  const std::size_t lines =
      static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  const std::size_t number = std::stoul(message.substr(5));
  MURVO_INVARIANT(number >= 1 && number <= lines);
}

inline void CheckPaletteReader(tool::PaletteFormat format, std::string_view input) {
  std::vector<tool::Colour> colours;
  try {
    colours = tool::DecodePalette(format, input);
  } catch (const tool::ToolError& refusal) {
    const std::string message = refusal.what();
    MURVO_INVARIANT(!message.empty());
    CheckLineNamed(message, input);
    return;
  }
  MURVO_INVARIANT(!colours.empty());

  bool refused = false;
  try {
    tool::FitToGame(colours, false);
  } catch (const tool::ToolError&) {
    refused = true;
  }
  MURVO_INVARIANT(refused == (colours.size() > 256));
  const tool::GamePalette palette = tool::FitToGame(colours, true);
  MURVO_INVARIANT(palette.note.has_value() == (colours.size() != 256));
  MURVO_INVARIANT(std::equal(
      palette.colours.begin(),
      palette.colours.begin() + static_cast<long>(std::min<std::size_t>(colours.size(), 256)),
      colours.begin()));

  if (!tool::IsWritable(format)) return;
  const std::vector<tool::Colour> again =
      tool::DecodePalette(format, tool::EncodePalette(format, palette.colours, "fuzz"));
  MURVO_INVARIANT(
      std::equal(again.begin(), again.end(), palette.colours.begin(), palette.colours.end()));
}

}  // namespace murvo::fuzz
