#include "cfgread/program.hpp"
#include "console/console.hpp"
#include "console/platform.hpp"
#include "fileio/channels.hpp"
#include "patches/blood_amount.hpp"
#include "patches/palette_import.hpp"
#include "weapons/weapons_editor.hpp"

int main() {
  using namespace murvo;
  // Declared first so that it is destroyed last: the terminal is restored after every
  // channel has been closed and the last screen drawn.
  PlatformConsole platform = OpenPlatformConsole();
  Console console(*platform.keys, *platform.display);
  ChannelTable channels;
  WeaponsEditorState weapons;

  const MenuActions actions{
      [&] { ChangeBloodAmount(console, channels); },
      [&] { EditWeapons(console, channels, weapons); },
      [&] { ChangePalette(console, channels); },
  };
  return RunProgram(
      console, [&] { channels.CloseAll(); }, actions);
}
