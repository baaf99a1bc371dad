// Opening the terminal for the program and giving it back: the curses screen, the terminal's
// modes, the normal screen kept, the cursor left where the program's own stood.
#include "console/terminal_device.hpp"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "console/stream_devices.hpp"
#include "console/terminal_capabilities.hpp"
#include "console/terminal_shared.hpp"

// term.h defines macros named after every terminfo capability; none of them is wanted here.
#undef lines
#undef columns

namespace murvo {

namespace {

// Long enough for a sequence to arrive over a slow link, short enough for Esc to feel quick.
constexpr int kEscDelayMs = 50;

// The terminal's glyphs only come through with a UTF-8 character type.
void UseUtf8Characters() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
    if (std::setlocale(LC_CTYPE, name) != nullptr) return;
  }
}

// The terminal description to load: TERM's (nullptr) when curses knows it; for an unknown
// TERM an xterm-like one, the likeliest to fit.
struct Description {
  const char* name;
  bool can_place_cursor;
};

std::optional<Description> FindDescription(int descriptor) {
  for (const char* name : {static_cast<const char*>(nullptr), "xterm-256color", "xterm", "vt100"}) {
    int error = 0;
    // Only reads the description: the terminal's modes are untouched until newterm.
    if (setupterm(name, descriptor, &error) != OK) continue;
    const bool can_place_cursor = StringCapability("cup") != nullptr;
    del_curterm(cur_term);
    return Description{name, can_place_cursor};
  }
  return std::nullopt;
}

std::string TermName() {
  const char* name = std::getenv("TERM");
  return name == nullptr || *name == '\0' ? "(unset)" : name;
}

// The Esc wait: ESCDELAY in milliseconds, as every curses program reads it.
int EscDelayMs() {
  const char* text = std::getenv("ESCDELAY");
  if (text == nullptr || *text == '\0') return kEscDelayMs;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (*end != '\0' || errno != 0 || value < 0 || value > 60000) return kEscDelayMs;
  return static_cast<int>(value);
}

}  // namespace

std::unique_ptr<TerminalDevice> TerminalDevice::Open(TerminalRole role) {
  UseUtf8Characters();
  std::FILE* output = stdout;
  std::FILE* input = stdin;
  File own_file;
  switch (role) {
    case TerminalRole::kKeysAndScreen:
      break;
    case TerminalRole::kScreenOnly:
      // Keys come from elsewhere; curses must never read the redirected input.
      own_file.reset(std::fopen("/dev/null", "re"));
      input = own_file.get();
      break;
    case TerminalRole::kKeysOnly:
      // Curses sets the terminal's modes through its output, so that must be the terminal.
      own_file.reset(std::fopen("/dev/tty", "we"));
      if (!own_file) {
        const int copy = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
        if (copy >= 0) own_file.reset(fdopen(copy, "w"));
        if (!own_file && copy >= 0) close(copy);
      }
      output = own_file.get();
      break;
  }
  if (input == nullptr || output == nullptr) return nullptr;
  const std::optional<Description> description = FindDescription(fileno(output));
  if (!description) return nullptr;
  if (role != TerminalRole::kKeysOnly && !description->can_place_cursor) {
    throw TerminalRefused("this terminal (TERM=" + TermName() +
                          ") cannot place the cursor; run it in a terminal such as xterm or tmux");
  }
  screen* curses_screen = newterm(description->name, output, input);
  if (curses_screen == nullptr) return nullptr;
  auto device = std::make_unique<TerminalDevice>(
      OpenedScreen{role, std::move(own_file), curses_screen, output, fileno(input)});
  device->SetUp();
  return device;
}

TerminalDevice::TerminalDevice(OpenedScreen opened)
    : role_(opened.role),
      own_file_(std::move(opened.own_file)),
      screen_(opened.curses_screen),
      output_(opened.output),
      input_descriptor_(opened.input_descriptor) {}

void TerminalDevice::SetUp() {
  set_term(screen_);
  // Stay on the normal screen, so that the last screen stays when the program ends and the
  // user's scrollback is untouched. newterm has already queued the switch to the alternate
  // screen; the way back is left in the description until the set-up's endwin has sent it
  // after the switch, in the same write. Both strings are then empty (they live in the
  // loaded description), so that curses sends neither again.
  const std::string leave_alternate = ExpandCapability(StringCapability("rmcup"));
  EmptyCapability("smcup");
  keypad_on_ = ExpandCapability(StringCapability("smkx"));
  if (role_ == TerminalRole::kScreenOnly) {
    // Nobody reads the keyboard: leave Ctrl-C to the terminal, which turns it into SIGINT.
    cbreak();
  } else {
    raw();
  }
  noecho();
  nonl();
  set_escdelay(EscDelayMs());
  // Curses would otherwise flush and poll the keyboard after every changed line, to give up
  // a refresh when a key waits: one write and one system call more per line for nothing,
  // since the next refresh draws the rest anyway.
  typeahead(-1);
  input_window_ = newpad(1, 1);
  if (HasScreen()) {
    if (has_colors()) {
      start_color();
      use_default_colors();  // else endwin blanks the last row in the terminal's own colours
      has_colour_ = init_pair(terminal::kGreyOnBlack, COLOR_WHITE, COLOR_BLACK) == OK;
    }
    leaveok(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    // endwin sends what is queued, the switch and the way back included, and marks the
    // screen as left: until curses has once come back from that, it flushes its output at
    // every cursor move, which would cut each frame into a write per row. The keypad is not
    // on yet, so endwin has no keypad mode to take back.
    endwin();
    EmptyCapability("rmcup");
  } else {
    // Nothing of ours is drawn, so endwin's move to the bottom row is not wanted: this sends
    // what is queued without moving.
    reset_shell_mode();
    EmptyCapability("rmcup");
    if (!leave_alternate.empty()) WriteAll(fileno(output_), leave_alternate);
  }
  reset_prog_mode();
  if (!HasScreen()) {
    keypad(input_window_, TRUE);
    TeachKeySequences();
    return;
  }
  // The keypad's application mode and the hidden cursor go out together in one write of
  // ours. Curses would send each at once in a write of its own: the keypad's string is
  // emptied for good (the program sends its own copy, here and after a stop), so that
  // keypad and coming back from endwin only record the mode; and curses is not told of the
  // cursor, so that coming back sends nothing for it. The first frame then comes back from
  // endwin, clears the screen and draws in one write.
  EmptyCapability("smkx");
  keypad(input_window_, TRUE);
  // After the keypad is on: turning it on loads the description's keys, which would
  // otherwise replace what is taught.
  TeachKeySequences();
  const std::string modes = keypad_on_ + ExpandCapability(CursorVisibilityCapability(0));
  if (!modes.empty()) WriteAll(fileno(output_), modes);
  cursor_visibility_ = 0;
}

void TerminalDevice::Resume() {
  set_term(screen_);
  // Whoever had the terminal while the process was stopped (the shell) set its own modes.
  reset_prog_mode();
  if (!keypad_on_.empty()) WriteAll(fileno(output_), keypad_on_);
  if (!HasScreen() || !presented_) return;
  clearok(curscr, TRUE);
  drawn_.reset();
  Draw();
  // Curses believes the cursor is as it left it, and would not send that again.
  if (cursor_visibility_ >= 0) {
    SendCapability(fileno(output_), CursorVisibilityCapability(cursor_visibility_));
  }
}

TerminalDevice::~TerminalDevice() {
  set_term(screen_);
  if (HasScreen()) {
    RestoreScreen();
  } else {
    // The terminal shows nothing of ours, so endwin's move to the bottom row is not wanted:
    // only the keypad mode and the terminal's modes go back to what they were.
    std::fflush(output_);
    if (const char* keypad_off = StringCapability("rmkx"))
      SendCapability(fileno(output_), keypad_off);
    reset_shell_mode();
  }
  delwin(input_window_);
  delscreen(screen_);
}

void TerminalDevice::RestoreScreen() {
  endwin();
  // endwin leaves the cursor on the bottom row; the shell should go on, with the cursor
  // visible, where the program's own cursor stood.
  ScreenPos pos{3, 1};  // below the notice of a window that is too small
  if (presented_ && !too_small_) pos = terminal::VisibleCursor(last_screen_.cursor());
  std::string bytes = ExpandCapability(CursorVisibilityCapability(1));
  if (const char* move = StringCapability("cup")) {
    bytes += ExpandCapability(tiparm(move, pos.row - 1, pos.column - 1));
  }
  std::fflush(output_);
  WriteAll(fileno(output_), bytes);
}

}  // namespace murvo
