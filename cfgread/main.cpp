#include "cfgread/murvo_ed.hpp"
#include "console/console.hpp"
#include "console/platform.hpp"

int main() {
  using namespace murvo;
  // Declared first so that it is destroyed last: the terminal is restored after every
  // channel has been closed and the last screen drawn.
  PlatformConsole platform = OpenPlatformConsole();
  Console console(*platform.keys, *platform.display);
  return RunMurvoEd(console);
}
