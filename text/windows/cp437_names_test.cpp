// File names on Windows go to UTF-16 through Windows' own code page 437 (fileio sits below
// the glyph table): they must come out as the characters the program shows for the bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "fileio/file_names.hpp"
#include "fileio/windows/windows_handles.hpp"
#include "text/cp437.hpp"

namespace murvo {
namespace {

TEST(Cp437Names, EveryByteOfANameIsTheGlyphTheProgramShows) {
  for (int value = 32; value < 256; ++value) {
    const std::string name(1, static_cast<char>(value));
    if (CheckFileName(name) != 0 || name == "/" || name == "\\") continue;
    SCOPED_TRACE(value);
    const std::wstring wide = windows::WideName(name);
    ASSERT_EQ(wide.size(), 1U);
    EXPECT_EQ(static_cast<char32_t>(wide[0]), Cp437Glyph(static_cast<std::uint8_t>(value)));
    EXPECT_EQ(windows::NameBytes(wide.c_str()), name);
  }
}

TEST(Cp437Names, ANameCodePage437CannotHoldMatchesNothing) {
  EXPECT_EQ(windows::NameBytes(L"\u20ac.pal"), "");
}

}  // namespace
}  // namespace murvo
