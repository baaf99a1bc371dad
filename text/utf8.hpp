#pragma once
// Reading UTF-8 as the program reads it everywhere: a character has one spelling only, so
// that a text that reads back the same is the same text.
#include <cstddef>
#include <optional>
#include <string_view>

namespace murvo {

// The character that begins at `at` (which must lie inside `text`), moving `at` past it.
// Nothing, with `at` left where it was, for a malformed one: a byte that begins no sequence,
// a sequence cut short or broken, an overlong form, a surrogate, or a code point past
// U+10FFFF.
std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& at);

}  // namespace murvo
