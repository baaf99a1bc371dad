// Shows every key the platform console delivers as its bytes in decimal ("3: 0 72" for the
// third key, Up), so that a terminal test can check the decoding of real key presses.
// Ctrl-X ends it.
#include <string>

#include "console/console.hpp"
#include "fileio/failure.hpp"
#include "terminal/platform.hpp"

int main() {
  using namespace murvo;
  PlatformConsole platform = OpenPlatformConsole();
  Console console(*platform.keys, *platform.display);
  try {
    console.ClearScreen();
    console.PrintLine("ready");
    for (int count = 1;; ++count) {
      const KeyString key = console.WaitKey();
      std::string line = std::to_string(count) + ":";
      for (char byte : key) line += " " + std::to_string(static_cast<unsigned char>(byte));
      console.ClearScreen();
      console.PrintLine(line);
      if (key == "\x18") console.Quit();
    }
  } catch (const QuitProgram&) {
    console.Present();
    return kExitNormal;
  } catch (const SignalStop& stop) {
    console.Present();
    return ExitStatusForSignal(stop.signal_number());
  }
}
