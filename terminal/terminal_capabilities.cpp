/*
 * Reads single capabilities from the description curses has loaded and builds from them the
 * ready-to-send strings, functions and flags that a frame is composed with. A code is turned into
 * its terminfo name through the table, looked up, filled in by tiparm where it takes numbers, and
 * run through tputs into a std::string instead of to the terminal. The lookups need a loaded
 * description, and the expansion shares one file-level pointer, so only one expansion may run at a
 * time. Emptying a capability changes the description itself, so whatever is still needed from it
 * must be read first.
 */
#include "terminal/terminal_capabilities.hpp"

#include <curses.h>
#include <term.h>

namespace murvo {

namespace {
// tputs hands its bytes to a plain function, one at a time.
std::string* g_expanded = nullptr;

// Runs only inside ExpandCapability's tputs call, while g_expanded points at a string. It returns
// the byte as putchar would, the contract tputs expects.
int AppendExpanded(int byte) {
  g_expanded->push_back(static_cast<char>(byte));
  return byte;
}
}  // namespace

// Folds tigetstr's two failures, null for an absent capability and -1 for a name of another kind,
// into one nullptr.
const char* StringCapability(TermCode code) {
  // terminfo's functions take names as char*, though they never write through them.
  char* value = tigetstr(const_cast<char*>(TermCodeEntryOf(code).name));
  // ncurses marks "not a string capability" with the address -1.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

// tigetflag answers -1 for a name that is no flag, so the test is for above zero, not for nonzero.
bool FlagCapability(TermCode code) {
  return tigetflag(const_cast<char*>(TermCodeEntryOf(code).name)) > 0;
}

// A name that is no number gives -2, so callers should compare against a minimum instead of
// testing for -1.
int NumberCapability(TermCode code) {
  return tigetnum(const_cast<char*>(TermCodeEntryOf(code).name));
}

std::string ExpandCapability(const char* sequence) {
  std::string expanded;
  // Taking null here lets a lookup be passed straight in: a missing capability becomes an empty
  // string.
  if (sequence == nullptr) return expanded;
  g_expanded = &expanded;
  // The 1 is the count of affected lines, by which tputs multiplies padding marked as
  // proportional.
  tputs(sequence, 1, AppendExpanded);
  // The string is a local, so the pointer must not outlive this call.
  g_expanded = nullptr;
  return expanded;
}

// Missing capabilities leave an empty string or an empty function, so a user of the result must
// test a function before calling it. Some fallbacks copy fields set earlier, which fixes the order
// of those assignments.
TerminalStrings DescriptionStrings() {
  TerminalStrings strings;
  const auto expanded = [](TermCode code) { return ExpandCapability(StringCapability(code)); };
  // The pointers stay valid with the loaded description, which outlives every frame.
  if (const char* move = StringCapability(TermCode::kMoveCursor)) {
    // tiparm's result is overwritten by its next call, so it is expanded into an own string at
    // once. With an ANSI cup, row 4 and column 9 give "\033[5;10H", as cup itself adds the one.
    strings.move_cursor = [move](int row, int column) {
      return ExpandCapability(tiparm(move, row, column));
    };
  }
  const auto one_number = [](TermCode code) -> std::function<std::string(int)> {
    const char* sequence = StringCapability(code);
    // The empty function tells the caller that this move does not exist, which a function
    // returning an empty string would hide.
    if (sequence == nullptr) return {};
    return [sequence](int number) { return ExpandCapability(tiparm(sequence, number)); };
  };
  strings.move_to_column = one_number(TermCode::kColumnAddress);
  strings.move_to_row = one_number(TermCode::kRowAddress);
  strings.cursor_right_by = one_number(TermCode::kCursorRightBy);
  strings.to_line_start = expanded(TermCode::kCarriageReturn);
  strings.line_down = expanded(TermCode::kCursorDown);
  strings.back_one = expanded(TermCode::kCursorBack);
  if (const char* region = StringCapability(TermCode::kScrollRegion)) {
    strings.scroll_region = [region](int top, int bottom) {
      return ExpandCapability(tiparm(region, top, bottom));
    };
  }
  strings.scroll_band_up = expanded(TermCode::kScrollForward);
  strings.scroll_band_down = expanded(TermCode::kScrollReverse);
  strings.erase_window = expanded(TermCode::kClearScreen);
  strings.clear_to_line_end = expanded(TermCode::kClearToLineEnd);
  strings.attributes_off = expanded(TermCode::kAttributesOff);
  const char* foreground = StringCapability(TermCode::kSetForeground);
  const char* background = StringCapability(TermCode::kSetBackground);
  // A missing colour count is negative and fails this test too. With ANSI strings, 7 and 0 below
  // give "\033[37m" and "\033[40m".
  if (NumberCapability(TermCode::kColours) >= 8 && foreground != nullptr && background != nullptr) {
    strings.grey_on_black =
        ExpandCapability(tiparm(foreground, 7)) + ExpandCapability(tiparm(background, 0));
    // Without op, sgr0 has to bring the default colours back, so attributes_off must be set by
    // now.
    strings.default_colours = StringCapability(TermCode::kOriginalPair) != nullptr
                                  ? expanded(TermCode::kOriginalPair)
                                  : strings.attributes_off;
  }
  strings.cursor_hidden = expanded(TermCode::kCursorHidden);
  strings.cursor_shown = expanded(TermCode::kCursorNormal);
  // Falls back to the normal cursor, so cursor_shown must be filled in before this.
  strings.cursor_very_visible = StringCapability(TermCode::kCursorVeryVisible) != nullptr
                                    ? expanded(TermCode::kCursorVeryVisible)
                                    : strings.cursor_shown;
  // The form without a parameter is preferred; otherwise ich is filled in with a count of one.
  if (const char* insert = StringCapability(TermCode::kInsertCharacter)) {
    strings.insert_one = ExpandCapability(insert);
  } else if (const char* inserts = StringCapability(TermCode::kInsertCharacters)) {
    strings.insert_one = ExpandCapability(tiparm(inserts, 1));
  }
  strings.insert_mode_on = expanded(TermCode::kEnterInsertMode);
  strings.insert_mode_off = expanded(TermCode::kExitInsertMode);
  // enacs also makes G0 the normal set where rmacs only switches back to G0 (tmux, screen).
  // An sgr0 that ends in rmacs (tmux, screen) has switched back already when enacs comes,
  // which changes only what G0 holds.
  const std::string leave_alternate = expanded(TermCode::kExitAlternateCharacters);
  // With sgr0 "\033[m\017" and rmacs "\017" this is true, and rmacs is not sent again below. With
  // sgr0 "\033(B\033[m" and rmacs "\033(B" it is false, because the match must be at the end.
  const bool attributes_off_leaves_alternate =
      !leave_alternate.empty() && strings.attributes_off.ends_with(leave_alternate);
  strings.normal_characters = expanded(TermCode::kEnableAlternateCharacters) +
                              (attributes_off_leaves_alternate ? std::string() : leave_alternate);
  strings.erase_in_colour = FlagCapability(TermCode::kBackColourErase);
  strings.auto_margins = FlagCapability(TermCode::kAutoMargins);
  strings.margin_glitch = FlagCapability(TermCode::kMarginGlitch);
  return strings;
}

AlternateCharacters DescriptionAlternateCharacters() {
  AlternateCharacters alternate;
  // acsc is a lookup table of character pairs and not a sequence to send, so it does not go
  // through tputs.
  if (const char* pairs = StringCapability(TermCode::kAlternateCharacterPairs))
    alternate.pairs = pairs;
  alternate.enter = ExpandCapability(StringCapability(TermCode::kEnterAlternateCharacters));
  alternate.leave = ExpandCapability(StringCapability(TermCode::kExitAlternateCharacters));
  return alternate;
}

// Overwrites the first byte in place, so later lookups find an empty string, not nullptr: tests
// for presence still succeed. A capability the description lacks is left alone.
void EmptyCapability(TermCode code) {
  if (char* sequence = const_cast<char*>(StringCapability(code))) sequence[0] = '\0';
}

}  // namespace murvo
