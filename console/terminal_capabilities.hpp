#pragma once
// What the loaded terminal description says, read through curses' terminfo functions.
namespace murvo {

// The terminal description's string capability `name` (a terminfo name such as "cup"), or
// nullptr when it has none.
const char* StringCapability(const char* name);

}  // namespace murvo
