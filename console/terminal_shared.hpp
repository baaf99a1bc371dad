#pragma once
// Facts that the terminal device's parts (opening, keys, drawing) share.
namespace murvo::terminal {

// The colour pair of every cell: the PC's light grey on black.
inline constexpr short kGreyOnBlack = 1;

}  // namespace murvo::terminal
