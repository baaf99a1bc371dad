// The readers of palettes without a header (Photoshop ACT, raw VGA, the palette block of
// murvo.exe) and the format detector over any file; the readers' invariants are those of
// palette_reader.hpp. The detector either names a format or refuses, and a file that
// starts with a format's signature is never taken for another.
#include <cstdint>
#include <string>

#include "tests/fuzz/palette_reader.hpp"
#include "tools/palettes/raw_palette.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using murvo::tool::PaletteFormat;
  const std::string_view input = murvo::fuzz::AsText(data, size);
  for (const PaletteFormat format : {PaletteFormat::kAct, PaletteFormat::kVga}) {
    murvo::fuzz::CheckPaletteReader(format, input);
  }
  // The executable's block lies 132 KB in: the input is placed there whole.
  std::string game(static_cast<std::size_t>(murvo::kPaletteBlockPosition - 1), 'M');
  game += input;
  murvo::fuzz::CheckPaletteReader(PaletteFormat::kExe, game);

  for (const char* name : {"x.pal", "x.act", "x.vga", "x", "X.GPL"}) {
    try {
      const PaletteFormat format = murvo::tool::DetectPaletteFormat(input, name);
      if (input.starts_with("RIFF")) MURVO_INVARIANT(format == PaletteFormat::kRiff);
    } catch (const murvo::tool::ToolError& refusal) {
      MURVO_INVARIANT(!std::string(refusal.what()).empty());
    }
  }
  return 0;
}
