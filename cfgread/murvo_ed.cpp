/*
 * Creates the state one run shares, binds it to the menu's actions and returns the stop handler's
 * exit status.
 */
#include "cfgread/murvo_ed.hpp"

#include "cfgread/stop_handler.hpp"
#include "fileio/channels.hpp"
#include "patches/blood_amount.hpp"
#include "patches/palette_import.hpp"
#include "weapons/weapons_editor.hpp"

namespace murvo {

int RunMurvoEd(Console& console, const BackupChoice& backups) {
  ChannelTable channels;
  channels.BackUpBeforeFirstWrite(backups);
  // Declared outside the action so that every visit to the weapons editor gets the same state.
  WeaponsEditorState weapons;
  const MenuActions actions{
      [&] { ChangeBloodAmount(console, channels); },
      [&] { EditWeapons(console, channels, weapons); },
      [&] { ChangePalette(console, channels); },
  };
  return RunWithStopHandler(
      console, [&] { channels.CloseAll(); }, actions);
}

}  // namespace murvo
