/*
 * Asks, and on Y alone opens the game file, writes the table and reports the outcome.
 */
#include "weapons/apply_question.hpp"

#include "console/prompts.hpp"
#include "fileio/channel_file.hpp"
#include "weapons/files/value_codec.hpp"

namespace murvo {

void ApplyWeaponTable(Console& console, ChannelTable& channels, const FieldTable& fields,
                      const WeaponTable& weapons) {
  if (UpperCase(PromptText(console, kApplyQuestion)) != "Y") return;
  ChannelFile file(channels, kGameFileName, 1);
  const bool written = WriteWeaponTable(file, fields, weapons);
  // Closed before the message, so a close that throws cannot follow a claim of success.
  file.Close();
  console.PrintLine(written ? kAppliedMessage : kTooShortMessage);
  console.Pause(1);
}

}  // namespace murvo
