// Opening the terminal for the program and giving it back: the curses screen, the terminal's
// modes, the normal screen kept, the cursor left where the program's own stood.
#include "terminal/terminal_device.hpp"

#include <curses.h>
#include <fcntl.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "fileio/unique_fd.hpp"
#include "terminal/platform_signals.hpp"
#include "terminal/terminal_capabilities.hpp"
#include "terminal/terminal_charset.hpp"
#include "terminal/terminal_shared.hpp"

// term.h defines macros named after every terminfo capability; none of them is wanted here.
#undef lines
#undef columns

namespace murvo {

namespace {

// Long enough for a sequence to arrive over a slow link, short enough for Esc to feel quick.
constexpr int kEscDelayMs = 50;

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
    const bool can_place_cursor = StringCapability(TermCode::kMoveCursor) != nullptr;
    del_curterm(cur_term);
    return Description{name, can_place_cursor};
  }
  return std::nullopt;
}

std::string TermName() {
  const char* name = std::getenv("TERM");
  return name == nullptr || *name == '\0' ? "(unset)" : name;
}

}  // namespace

std::unique_ptr<TerminalDevice> TerminalDevice::Open(TerminalRole role) {
  CharacterEncoder encoder = UseLocaleCharacters();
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
  // Before newterm, which would otherwise install curses' own handler: a stop asked for
  // from outside is taken where the program waits for keys, the terminal given back first.
  // With the keys redirected the program does not wait for them here, and curses' handler
  // stays.
  if (role != TerminalRole::kScreenOnly) CatchStopRequests();
  screen* curses_screen = newterm(description->name, output, input);
  if (curses_screen == nullptr) {
    if (role != TerminalRole::kScreenOnly) StopAtStopRequests();
    return nullptr;
  }
  auto device = std::make_unique<TerminalDevice>(OpenedScreen{
      role, std::move(own_file), curses_screen, output, fileno(input), std::move(encoder)});
  device->SetUp();
  return device;
}

TerminalDevice::TerminalDevice(OpenedScreen opened)
    : role_(opened.role),
      own_file_(std::move(opened.own_file)),
      screen_(opened.curses_screen),
      output_(opened.output),
      input_descriptor_(opened.input_descriptor),
      encoder_(std::move(opened.encoder)) {}

void TerminalDevice::SetUp() {
  set_term(screen_);
  if (role_ == TerminalRole::kScreenOnly) {
    // Nobody reads the keyboard: leave Ctrl-C to the terminal, which turns it into SIGINT.
    cbreak();
  } else {
    raw();
  }
  noecho();
  nonl();
  // Curses has read ESCDELAY itself, as every curses program does; without it (or with it
  // empty) the wait is the program's own, shorter than curses' second.
  if (const char* asked = std::getenv("ESCDELAY"); asked == nullptr || *asked == '\0') {
    set_escdelay(kEscDelayMs);
  }
  input_window_ = newpad(1, 1);
  // The program stays on the normal screen, so that the last screen stays when it ends and
  // the user's scrollback is untouched: the switch to the alternate screen that newterm has
  // queued is never sent.
  DropQueuedOutput();
  // Curses sends nothing from here on. The keypad's strings are kept and emptied in the
  // loaded description (where they live), so that keypad, and curses' return to the
  // program's modes, only record the mode; the empty strings still make curses flush its
  // output, which stays empty.
  keypad_on_ = ExpandCapability(StringCapability(TermCode::kKeypadTransmit));
  keypad_off_ = ExpandCapability(StringCapability(TermCode::kKeypadLocal));
  EmptyCapability(TermCode::kKeypadTransmit);
  EmptyCapability(TermCode::kKeypadLocal);
  keypad(input_window_, TRUE);
  // After the keypad is on: turning it on loads the description's keys, which would
  // otherwise replace what is taught.
  TeachKeySequences();
  if (!HasScreen()) {
    Send(keypad_on_);
    return;
  }
  bell_ = ExpandCapability(StringCapability(TermCode::kBell));
  if (bell_.empty()) bell_ = ExpandCapability(StringCapability(TermCode::kFlashScreen));
  TerminalStrings strings = DescriptionStrings();
  if (encoder_) {
    const AlternateCharacters alternate = DescriptionAlternateCharacters();
    strings.glyphs = GlyphEncoding::ForCharacterSet(encoder_, alternate);
    if (strings.glyphs.UsesAlternateSet()) {
      alternate_on_ = ExpandCapability(StringCapability(TermCode::kEnableAlternateCharacters));
      alternate_off_ = alternate.leave;
    }
  }
  composer_.emplace(std::move(strings));
  held_ = keypad_on_ + alternate_on_;
}

void TerminalDevice::DropQueuedOutput() {
  // Curses writes to its output's descriptor, and flushes what it has queued when the
  // terminal's modes go back to the shell's. For that one call the descriptor is /dev/null,
  // where the modes cannot be set either; the program's own come back at once.
  const int descriptor = fileno(output_);
  const UniqueFd terminal(fcntl(descriptor, F_DUPFD_CLOEXEC, 3));
  const UniqueFd null(open("/dev/null", O_WRONLY | O_CLOEXEC));
  if (terminal.valid() && null.valid() && dup2(null.get(), descriptor) == descriptor) {
    reset_shell_mode();
    dup2(terminal.get(), descriptor);
  } else {
    // The queue goes to the terminal after all, and the switch is taken back after it.
    const std::string leave_alternate = ExpandCapability(StringCapability(TermCode::kExitCaMode));
    reset_shell_mode();
    Send(leave_alternate);
  }
  EmptyCapability(TermCode::kEnterCaMode);
  EmptyCapability(TermCode::kExitCaMode);
  reset_prog_mode();
}

void TerminalDevice::Resume() {
  set_term(screen_);
  // Whoever had the terminal while the process was stopped (the shell) set its own modes.
  reset_prog_mode();
  if (!HasScreen()) {
    Send(keypad_on_);
    return;
  }
  composer_->Forget();
  // Whoever had the terminal may have changed what the alternate set is.
  held_ = keypad_on_ + alternate_on_ + held_;
}

void TerminalDevice::StopForShell() {
  // While the process is stopped the terminal is the shell's, as at the end.
  GiveTerminalBack();
  StopAsAsked();
  TakeContinued();  // that continue is this stop's own
  Resume();
  DrawAgain();
}

TerminalDevice::~TerminalDevice() {
  GiveTerminalBack();
  delwin(input_window_);
  delscreen(screen_);
}

void TerminalDevice::GiveTerminalBack() {
  set_term(screen_);
  SendHeld();
  // The shell goes on where the program's own cursor stood, with the cursor visible, the
  // keypad's normal mode and the terminal's own colours.
  std::string bytes = keypad_off_;
  if (HasScreen() && composer_) {
    ScreenPos pos{3, 1};  // below the notice of a window that is too small
    if (presented_ && !too_small_) pos = terminal::VisibleCursor(last_screen_.cursor());
    bytes += composer_->Leave(pos) + alternate_off_;
  }
  Send(bytes);
  // The terminal's modes go back to what they were; curses has nothing queued to send.
  reset_shell_mode();
}

}  // namespace murvo
