#pragma once
// Names and texts of the game files in the CSV files the tool reads and writes: code page 437
// bytes shown as UTF-8, so that a spreadsheet or an editor shows the glyphs the game shows.
//
// The conversion must come back to the same bytes. A byte whose glyph leads back to it is
// written as that glyph; every other byte (byte 0, whose glyph is the blank's) is written as
// \xNN with two hex digits, and a backslash as \\ so that the escape itself stays readable.
#include <optional>
#include <string>

#include "fileio/byte_string.hpp"

namespace murvo::tool {

std::string Cp437ToUtf8(ByteView bytes);

// What went wrong in a text that does not convert back.
struct TextError {
  std::string message;
};

// The bytes for a UTF-8 text written by Cp437ToUtf8 or by hand; characters that code page 437
// draws alike (a Greek beta for the sharp s) are taken as the code page's own.
ByteString Utf8ToCp437(std::string_view text, TextError& error);
std::optional<ByteString> Utf8ToCp437(std::string_view text);

// The text that UTF-8 `text` was before it was read as Latin-1 or Windows-1252 and saved as
// UTF-8 again ("Ã†THER" from "ÆTHER", what a spreadsheet's default CSV import
// makes of it), when it is such a text of code page 437 characters; else nothing.
std::optional<std::string> MisreadUtf8(std::string_view text);

}  // namespace murvo::tool
