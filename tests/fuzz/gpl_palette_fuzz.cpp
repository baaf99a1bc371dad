// The GIMP palette reader over any file; the invariants are those of palette_reader.hpp.
#include <cstdint>

#include "tests/fuzz/palette_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  murvo::fuzz::CheckPaletteReader(murvo::tool::PaletteFormat::kGpl,
                                  murvo::fuzz::AsText(data, size));
  return 0;
}
