/*
 * Runs ReadText over a table of lines, each paired with the text it should yield or with nothing
 * when the line must be refused.
 */
#include "console/text_reader.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace murvo {
namespace {

struct TextCase {
  std::string line;
  std::optional<std::string> text;  // nothing: the line holds no value
};

// GoogleTest finds this overload through the argument's namespace and prints the line itself when
// a case fails, instead of the raw bytes of the struct.
void PrintTo(const TextCase& c, std::ostream* os) {
  *os << '"' << c.line << '"';
}

class ReadTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ReadTextTest, Reads) {
  EXPECT_EQ(ReadText(GetParam().line), GetParam().text);
}

// The case that begins with a NUL passes its length explicitly, because a string built from a bare
// literal would end at that NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadTextTest,
    ::testing::Values(TextCase{"", ""}, TextCase{"   ", ""}, TextCase{"  abc  ", "abc"},
                      TextCase{"a b  c ", "a b  c"}, TextCase{"MiXed", "MiXed"},
                      TextCase{"\" a, b \"", " a, b "}, TextCase{"  \"a,b\"   ", "a,b"},
                      TextCase{"\"open, to the end ", "open, to the end "}, TextCase{"\"\"", ""},
                      TextCase{"\"", ""}, TextCase{"\"a\"b", std::nullopt},
                      TextCase{"\"a\" ,", std::nullopt}, TextCase{"one, two", std::nullopt},
                      TextCase{",", std::nullopt}, TextCase{"ab\"c", "ab\"c"},
                      TextCase{"a\"b,c\"", std::nullopt},
                      TextCase{std::string("\0x\xff ", 4), std::string("\0x\xff", 3)},
                      TextCase{"\tx\t", "\tx\t"}));

}  // namespace
}  // namespace murvo
