#pragma once
// The character set the terminal speaks: the locale's, taken from the environment as every
// program does, and converted to through the C library.
#include "terminal/glyph_encoding.hpp"

namespace murvo {

// Sets the locale's character type from the environment (LC_ALL, LC_CTYPE, LANG). The C or
// POSIX locale names no character set; there the program uses C.UTF-8 where it exists.
// Gives the encoder of the locale's set, empty where that is UTF-8. Throws TerminalRefused
// when the C library cannot convert to the set, before anything is drawn.
CharacterEncoder UseLocaleCharacters();

// The encoder for a character set as nl_langinfo(CODESET) names it; empty when the C
// library cannot convert to it.
CharacterEncoder EncoderFor(const char* character_set);

}  // namespace murvo
