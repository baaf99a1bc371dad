// The program with the real terminal and main menu but actions that return at once, so that
// the terminal's behaviour can be tested end to end before the actions exist.
#include "cfgread/stop_handler.hpp"
#include "console/console.hpp"
#include "terminal/platform.hpp"

int main() {
  using namespace murvo;
  PlatformConsole platform = OpenPlatformConsole();
  Console console(*platform.keys, *platform.display);
  const MenuActions actions{[] {}, [] {}, [] {}};
  return RunWithStopHandler(
      console, [] {}, actions);
}
