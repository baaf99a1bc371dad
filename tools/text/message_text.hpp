#pragma once
// Text from the user's files made safe to put in a message for a terminal: control bytes and
// code points (C0, DEL, C1) and bytes that are not UTF-8 are shown as \xNN, so that a cell or
// a file name can never move the cursor, recolour the screen or set the window title.
#include <cstddef>
#include <string>
#include <string_view>

namespace murvo::tool {

std::string EscapedForTerminal(std::string_view text);

// A cell quoted for a message: escaped, and cut after `most` characters with "..." marking
// the cut.
inline constexpr std::size_t kQuotedCellLength = 40;
std::string QuotedCell(std::string_view cell, std::size_t most = kQuotedCellLength);

// The number of letters to insert, delete or replace to make `a` into `b`: how near a
// mistyped name is to a known one.
std::size_t EditDistance(std::string_view a, std::string_view b);

// "1 value", "3 values".
std::string Counted(std::size_t count, const std::string& noun);

// A check lists at most a screenful of problems and counts the rest, so that an input made
// of millions of faults costs a screenful of text and a count.
inline constexpr std::size_t kProblemsShown = 20;
// The line after the problems shown, when `all` is more than kProblemsShown:
// "5 more problems not shown (25 in all)".
std::string ProblemsNotShown(std::size_t all);

}  // namespace murvo::tool
