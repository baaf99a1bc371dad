/*
 * Ties each capability code to its terminfo name and kind in a table indexed by the code's own
 * value, so a lookup is a plain array access without a search. The enum and the table must
 * therefore keep the same order, and a compile-time check stops the build when they differ. Adding
 * a capability means adding an enumerator and a row at the same position in both.
 */
#pragma once
// Every terminfo capability the program reads, in one table: the code the program knows it by,
// its kind and the name the terminal description knows it by. No other file spells a
// capability's name, so a name is checked once (terminal_codes_test) and found in one place.
#include <array>
#include <cstddef>

namespace murvo {

// The values double as indexes into kTermCodes, so they must start at zero and run without gaps:
// no enumerator may be given a value of its own.
enum class TermCode {
  kAutoMargins,
  kBackColourErase,
  kMarginGlitch,
  kColours,
  kAlternateCharacterPairs,
  kAttributesOff,
  kBell,
  kCarriageReturn,
  kClearScreen,
  kClearToLineEnd,
  kColumnAddress,
  kCursorBack,
  kCursorDown,
  kCursorHidden,
  kCursorNormal,
  kCursorRightBy,
  kCursorVeryVisible,
  kEnableAlternateCharacters,
  kEnterAlternateCharacters,
  kEnterCaMode,
  kEnterInsertMode,
  kExitAlternateCharacters,
  kExitCaMode,
  kExitInsertMode,
  kFlashScreen,
  kInsertCharacter,
  kInsertCharacters,
  kKeypadLocal,
  kKeypadTransmit,
  kMoveCursor,
  kOriginalPair,
  kRowAddress,
  kScrollForward,
  kScrollRegion,
  kScrollReverse,
  kSetBackground,
  kSetForeground,
  // From here to kCount the rows are extended names, which a description may well lack even where
  // the keys themselves work.
  kCtrlEndKey,
  kCtrlHomeKey,
  kCtrlLeftKey,
  kCtrlNextKey,
  kCtrlPreviousKey,
  kCtrlRightKey,
  // Not a capability but the number of them, which sizes the table. It must stay last, and new
  // codes go before it.
  kCount
};

// Extended names are the ones ncurses reads from a description's user-defined part (xterm's
// modified keys): they are in no standard list.
enum class TermCodeType { kFlag, kNumber, kString, kExtendedString };

// One row of the table.
struct TermCodeEntry {
  // Repeats the row's index, which lets EveryRowAtItsCode compare the two.
  TermCode code;
  // The lookup functions do not consult this: asking for a flag through StringCapability compiles
  // and simply gives nullptr.
  TermCodeType type;
  // Passed as it stands to terminfo's lookups, so it must be the exact terminfo name,
  // null-terminated.
  const char* name;
};

// The size comes from kCount, so a row too many does not compile. A row too few leaves a zeroed
// entry at the end, whose code 0 does not match its index, and the check below catches that.
inline constexpr std::array<TermCodeEntry, static_cast<std::size_t>(TermCode::kCount)> kTermCodes{{
    {TermCode::kAutoMargins, TermCodeType::kFlag, "am"},
    {TermCode::kBackColourErase, TermCodeType::kFlag, "bce"},
    {TermCode::kMarginGlitch, TermCodeType::kFlag, "xenl"},
    {TermCode::kColours, TermCodeType::kNumber, "colors"},
    {TermCode::kAlternateCharacterPairs, TermCodeType::kString, "acsc"},
    {TermCode::kAttributesOff, TermCodeType::kString, "sgr0"},
    {TermCode::kBell, TermCodeType::kString, "bel"},
    {TermCode::kCarriageReturn, TermCodeType::kString, "cr"},
    {TermCode::kClearScreen, TermCodeType::kString, "clear"},
    {TermCode::kClearToLineEnd, TermCodeType::kString, "el"},
    {TermCode::kColumnAddress, TermCodeType::kString, "hpa"},
    {TermCode::kCursorBack, TermCodeType::kString, "cub1"},
    {TermCode::kCursorDown, TermCodeType::kString, "cud1"},
    {TermCode::kCursorHidden, TermCodeType::kString, "civis"},
    {TermCode::kCursorNormal, TermCodeType::kString, "cnorm"},
    {TermCode::kCursorRightBy, TermCodeType::kString, "cuf"},
    {TermCode::kCursorVeryVisible, TermCodeType::kString, "cvvis"},
    {TermCode::kEnableAlternateCharacters, TermCodeType::kString, "enacs"},
    {TermCode::kEnterAlternateCharacters, TermCodeType::kString, "smacs"},
    {TermCode::kEnterCaMode, TermCodeType::kString, "smcup"},
    {TermCode::kEnterInsertMode, TermCodeType::kString, "smir"},
    {TermCode::kExitAlternateCharacters, TermCodeType::kString, "rmacs"},
    {TermCode::kExitCaMode, TermCodeType::kString, "rmcup"},
    {TermCode::kExitInsertMode, TermCodeType::kString, "rmir"},
    {TermCode::kFlashScreen, TermCodeType::kString, "flash"},
    {TermCode::kInsertCharacter, TermCodeType::kString, "ich1"},
    {TermCode::kInsertCharacters, TermCodeType::kString, "ich"},
    {TermCode::kKeypadLocal, TermCodeType::kString, "rmkx"},
    {TermCode::kKeypadTransmit, TermCodeType::kString, "smkx"},
    {TermCode::kMoveCursor, TermCodeType::kString, "cup"},
    {TermCode::kOriginalPair, TermCodeType::kString, "op"},
    {TermCode::kRowAddress, TermCodeType::kString, "vpa"},
    {TermCode::kScrollForward, TermCodeType::kString, "ind"},
    {TermCode::kScrollRegion, TermCodeType::kString, "csr"},
    {TermCode::kScrollReverse, TermCodeType::kString, "ri"},
    {TermCode::kSetBackground, TermCodeType::kString, "setab"},
    {TermCode::kSetForeground, TermCodeType::kString, "setaf"},
    {TermCode::kCtrlEndKey, TermCodeType::kExtendedString, "kEND5"},
    {TermCode::kCtrlHomeKey, TermCodeType::kExtendedString, "kHOM5"},
    {TermCode::kCtrlLeftKey, TermCodeType::kExtendedString, "kLFT5"},
    {TermCode::kCtrlNextKey, TermCodeType::kExtendedString, "kNXT5"},
    {TermCode::kCtrlPreviousKey, TermCodeType::kExtendedString, "kPRV5"},
    {TermCode::kCtrlRightKey, TermCodeType::kExtendedString, "kRIT5"},
}};

// For example, kColours has the value 3 and gives the fourth row, "colors". kCount must not be
// passed, as it lies one past the end.
constexpr const TermCodeEntry& TermCodeEntryOf(TermCode code) {
  return kTermCodes[static_cast<std::size_t>(code)];
}

// A row out of place would make one capability read under another's name.
constexpr bool EveryRowAtItsCode() {
  // Compares each position with the code stored there. If the rows for "am" and "bce" were
  // swapped, index 0 would hold code 1 and the result would be false.
  for (std::size_t i = 0; i < kTermCodes.size(); ++i) {
    if (static_cast<std::size_t>(kTermCodes[i].code) != i) return false;
  }
  return true;
}
// Evaluated while compiling, so a misplaced row costs nothing at run time and cannot reach a
// running program.
static_assert(EveryRowAtItsCode(), "kTermCodes must list the codes in their order");

}  // namespace murvo
