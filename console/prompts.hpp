#pragma once
// Typed answers: the prompt at the cursor, one edited line, one value read from it, and
// "Redo from start" until the line holds a value of the wanted kind.
#include <cstdint>

#include "console/console.hpp"

namespace murvo {

std::int16_t PromptInteger(Console& console, ByteView prompt);
double PromptNumber(Console& console, ByteView prompt);
ByteString PromptText(Console& console, ByteView prompt);

}  // namespace murvo
