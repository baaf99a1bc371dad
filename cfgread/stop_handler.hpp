#pragma once
// The handler of the failure stop, and the one place where the program ends: StopWithError
// (fileio/failure.hpp) throws, and every way out of the main menu unwinds to here.
#include <functional>

#include "cfgread/main_menu.hpp"
#include "console/console.hpp"

namespace murvo {

// Runs the main menu until the program ends, then writes any report, closes every channel
// through close_all_channels, does the stop's key wait where there is one, and returns the
// process's exit status. The terminal is restored by the caller's devices afterwards.
int RunWithStopHandler(Console& console, const std::function<void()>& close_all_channels,
                       const MenuActions& actions);

}  // namespace murvo
