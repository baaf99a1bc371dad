#pragma once
// How a text file that the tool reads as UTF-8 (or ASCII) was really written, where it was
// not: a spreadsheet's or an editor's "Unicode" save is UTF-16, and an old Mac editor ends
// lines in a carriage return alone. Read as UTF-8, both fail somewhere unrelated (a quote
// that seems to stand inside a cell, a file of one line), so the reader names the cause.
#include <cstddef>
#include <string>

#include "fileio/byte_string.hpp"

namespace murvo::tool {

// A UTF-16 byte order mark (FF FE or FE FF) first, or a first character that is ASCII beside
// a NUL byte, as no UTF-8 text begins.
bool LooksLikeUtf16(ByteView text);

// The first characters of a UTF-16 text (after a byte order mark, either byte order), as long
// as they are ASCII, at most `most` of them; empty for a text that is not UTF-16.
std::string Utf16AsciiStart(ByteView text, std::size_t most);

// Whether the text's lines end in a carriage return alone (a CR and no LF in the text) and
// its first line is `first_line` (after a UTF-8 byte order mark, blanks at the end allowed).
bool HasCrOnlyLinesStartingWith(ByteView text, ByteView first_line);

}  // namespace murvo::tool
