#include "terminal/terminal_capabilities.hpp"

#include <curses.h>
#include <term.h>

namespace murvo {

namespace {
// tputs hands its bytes to a plain function, one at a time.
std::string* g_expanded = nullptr;

int AppendExpanded(int byte) {
  g_expanded->push_back(static_cast<char>(byte));
  return byte;
}
}  // namespace

const char* StringCapability(const char* name) {
  char* value = tigetstr(name);
  // ncurses marks "not a string capability" with the address -1.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

std::string ExpandCapability(const char* sequence) {
  std::string expanded;
  if (sequence == nullptr) return expanded;
  g_expanded = &expanded;
  tputs(sequence, 1, AppendExpanded);
  g_expanded = nullptr;
  return expanded;
}

TerminalStrings DescriptionStrings() {
  TerminalStrings strings;
  const auto expanded = [](const char* name) { return ExpandCapability(StringCapability(name)); };
  // The pointers stay valid with the loaded description, which outlives every frame.
  if (const char* move = StringCapability("cup")) {
    strings.move_cursor = [move](int row, int column) {
      return ExpandCapability(tiparm(move, row, column));
    };
  }
  const auto one_number = [](const char* name) -> std::function<std::string(int)> {
    const char* sequence = StringCapability(name);
    if (sequence == nullptr) return {};
    return [sequence](int number) { return ExpandCapability(tiparm(sequence, number)); };
  };
  strings.move_to_column = one_number("hpa");
  strings.move_to_row = one_number("vpa");
  strings.cursor_right_by = one_number("cuf");
  strings.to_line_start = expanded("cr");
  strings.line_down = expanded("cud1");
  strings.back_one = expanded("cub1");
  if (const char* region = StringCapability("csr")) {
    strings.scroll_region = [region](int top, int bottom) {
      return ExpandCapability(tiparm(region, top, bottom));
    };
  }
  strings.scroll_band_up = expanded("ind");
  strings.scroll_band_down = expanded("ri");
  strings.erase_window = expanded("clear");
  strings.clear_to_line_end = expanded("el");
  strings.attributes_off = expanded("sgr0");
  const char* foreground = StringCapability("setaf");
  const char* background = StringCapability("setab");
  if (tigetnum("colors") >= 8 && foreground != nullptr && background != nullptr) {
    strings.grey_on_black =
        ExpandCapability(tiparm(foreground, 7)) + ExpandCapability(tiparm(background, 0));
    strings.default_colours =
        StringCapability("op") != nullptr ? expanded("op") : strings.attributes_off;
  }
  strings.cursor_hidden = expanded("civis");
  strings.cursor_shown = expanded("cnorm");
  strings.cursor_very_visible =
      StringCapability("cvvis") != nullptr ? expanded("cvvis") : strings.cursor_shown;
  if (const char* insert = StringCapability("ich1")) {
    strings.insert_one = ExpandCapability(insert);
  } else if (const char* inserts = StringCapability("ich")) {
    strings.insert_one = ExpandCapability(tiparm(inserts, 1));
  }
  strings.insert_mode_on = expanded("smir");
  strings.insert_mode_off = expanded("rmir");
  // enacs also makes G0 the normal set where rmacs only switches back to G0 (tmux, screen).
  strings.normal_characters = expanded("enacs") + expanded("rmacs");
  strings.erase_in_colour = tigetflag("bce") > 0;
  strings.auto_margins = tigetflag("am") > 0;
  strings.margin_glitch = tigetflag("xenl") > 0;
  return strings;
}

AlternateCharacters DescriptionAlternateCharacters() {
  AlternateCharacters alternate;
  if (const char* pairs = StringCapability("acsc")) alternate.pairs = pairs;
  alternate.enter = ExpandCapability(StringCapability("smacs"));
  alternate.leave = ExpandCapability(StringCapability("rmacs"));
  return alternate;
}

void EmptyCapability(const char* name) {
  if (char* sequence = const_cast<char*>(StringCapability(name))) sequence[0] = '\0';
}

}  // namespace murvo
