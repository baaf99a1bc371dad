#pragma once
// What the loaded terminal description says, read through curses' terminfo functions, and
// its strings sent the way terminfo means them to be.
#include <string>

#include "terminal/frame_composer.hpp"
#include "terminal/terminal_codes.hpp"

namespace murvo {

// The terminal description's string capability, or nullptr when it has none.
const char* StringCapability(TermCode code);
// Its flag (false when it has none) and number (-1 when it has none).
bool FlagCapability(TermCode code);
int NumberCapability(TermCode code);

// `sequence` (a capability, or one that tiparm filled in) as bytes for the terminal: its
// padding marks ("$<5>") are expanded by tputs, never sent as text.
std::string ExpandCapability(const char* sequence);

// The strings and flags the frame composer uses, from the loaded description. The cursor's
// visibility and moves are filled in whenever they exist; the colours only when the
// description has eight colours and ANSI colour strings (light grey is colour 7).
TerminalStrings DescriptionStrings();

// The description's alternate character set, for line drawing where the locale's set has no
// lines: acsc, smacs and rmacs, expanded.
AlternateCharacters DescriptionAlternateCharacters();

// Empties the loaded description's string capability for good (it lives in the description),
// so that curses never sends it.
void EmptyCapability(TermCode code);

}  // namespace murvo
