#include "console/terminal_device.hpp"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstring>
#include <string_view>

#include "console/cp437.hpp"
#include "console/platform_signals.hpp"
#include "console/stream_devices.hpp"
#include "fileio/failure.hpp"

// term.h defines macros named after every terminfo capability; none of them is wanted here.
#undef lines
#undef columns

namespace murvo {

namespace {
using std::chrono::milliseconds;
using clock = std::chrono::steady_clock;

constexpr short kGreyOnBlack = 1;
// Long enough for a sequence to arrive over a slow link, short enough for Esc to feel quick.
constexpr int kEscDelayMs = 50;
// Longest single wait for input, so that the flags of signal handlers are seen.
constexpr int kSliceMs = 100;
// A read that fails at once this many times in a row means the terminal has gone away.
constexpr int kQuickFailuresForHangup = 20;
constexpr std::string_view kTooSmallNotice = "MurvoEd needs a window of at least 80x25";

// Codes for sequences that the terminal's description lacks and ncurses has no name for;
// far above ncurses' own codes, within the 16 bits its key tree holds.
constexpr int kFirstOwnKeyCode = 0x1F00;

// The terminal's glyphs only come through with a UTF-8 character type.
void UseUtf8Characters() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
    if (std::setlocale(LC_CTYPE, name) != nullptr) return;
  }
}

const char* StringCapability(const char* name) {
  char* value = tigetstr(name);
  // ncurses marks "not a string capability" with the address -1.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

screen* OpenCursesScreen(std::FILE* output, std::FILE* input) {
  if (screen* opened = newterm(nullptr, output, input)) return opened;
  // An unknown TERM: an xterm-like description is the likeliest to fit.
  for (const char* fallback : {"xterm-256color", "xterm", "vt100"}) {
    if (screen* opened = newterm(fallback, output, input)) return opened;
  }
  return nullptr;
}

// The sequences xterm and its followers send, which some descriptions lack.
struct TaughtSequence {
  const char* sequence;
  int code;
};

const TaughtSequence kStandardSequences[] = {
    {"\033OA", KEY_UP},     {"\033OB", KEY_DOWN},   {"\033OC", KEY_RIGHT},  {"\033OD", KEY_LEFT},
    {"\033[A", KEY_UP},     {"\033[B", KEY_DOWN},   {"\033[C", KEY_RIGHT},  {"\033[D", KEY_LEFT},
    {"\033OH", KEY_HOME},   {"\033[H", KEY_HOME},   {"\033[1~", KEY_HOME},  {"\033[7~", KEY_HOME},
    {"\033OF", KEY_END},    {"\033[F", KEY_END},    {"\033[4~", KEY_END},   {"\033[8~", KEY_END},
    {"\033[2~", KEY_IC},    {"\033[3~", KEY_DC},    {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE},
    {"\033[Z", KEY_BTAB},   {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)}, {"\033[13~", KEY_F(3)},
    {"\033[14~", KEY_F(4)},
};

// F1..F12 as xterm sends them, with an optional modifier parameter.
std::string FunctionKeySequence(int number, int modifier) {
  static constexpr int kTildeCodes[] = {15, 17, 18, 19, 20, 21, 23, 24};
  const std::string mod = modifier == 0 ? "" : ";" + std::to_string(modifier);
  if (number <= 4) {
    if (modifier == 0) return std::string("\033O") + static_cast<char>('P' + number - 1);
    return "\033[1" + mod + static_cast<char>('P' + number - 1);
  }
  return "\033[" + std::to_string(kTildeCodes[number - 5]) + mod + "~";
}

void TeachIfMissing(const std::string& sequence, int code) {
  if (key_defined(sequence.c_str()) == 0) define_key(sequence.c_str(), code);
}

// Height and width of the terminal behind `descriptor`; zero when it cannot tell.
std::pair<int, int> TerminalSize(int descriptor) {
  winsize size{};
  if (ioctl(descriptor, TIOCGWINSZ, &size) != 0) return {0, 0};
  return {size.ws_row, size.ws_col};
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
  screen* curses_screen = OpenCursesScreen(output, input);
  if (curses_screen == nullptr) return nullptr;
  auto device = std::make_unique<TerminalDevice>(
      OpenedScreen{role, std::move(own_file), curses_screen, output});
  device->SetUp();
  return device;
}

TerminalDevice::TerminalDevice(OpenedScreen opened)
    : role_(opened.role),
      own_file_(std::move(opened.own_file)),
      screen_(opened.curses_screen),
      output_(opened.output) {}

void TerminalDevice::SetUp() {
  set_term(screen_);
  // Stay on the normal screen, so that the last screen stays when the program ends: curses
  // would switch to the alternate screen when it first draws, and back when it ends.
  // The strings live in the loaded description; emptying them is what curses will send.
  for (const char* name : {"smcup", "rmcup"}) {
    if (char* sequence = const_cast<char*>(StringCapability(name))) sequence[0] = '\0';
  }
  if (role_ == TerminalRole::kScreenOnly) {
    // Nobody reads the keyboard: leave Ctrl-C to the terminal, which turns it into SIGINT.
    cbreak();
  } else {
    raw();
  }
  noecho();
  nonl();
  set_escdelay(kEscDelayMs);
  // Curses would otherwise flush and poll the keyboard after every changed line, to give up
  // a refresh when a key waits: one write and one system call more per line for nothing,
  // since the next refresh draws the rest anyway.
  typeahead(-1);
  input_window_ = newpad(1, 1);
  keypad(input_window_, TRUE);
  TeachKeySequences();
  if (!HasScreen()) return;

  if (has_colors()) {
    start_color();
    use_default_colors();  // else endwin blanks the last row in the terminal's own colours
    has_colour_ = init_pair(kGreyOnBlack, COLOR_WHITE, COLOR_BLACK) == OK;
  }
  const int previous = curs_set(0);
  initial_cursor_ = previous == ERR ? 1 : previous;
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
}

void TerminalDevice::TeachKeySequences() {
  for (const TaughtSequence& taught : kStandardSequences)
    TeachIfMissing(taught.sequence, taught.code);
  // Shift, Ctrl and Alt forms of F1..F12 in ncurses' numbering: F13.., F25.., F49...
  const std::pair<int, int> modifiers[] = {{0, 0}, {2, 12}, {5, 24}, {3, 48}};
  for (const auto& [modifier, offset] : modifiers) {
    for (int number = 1; number <= 12; ++number) {
      TeachIfMissing(FunctionKeySequence(number, modifier), KEY_F(number + offset));
    }
  }
  // The Ctrl cursor keys have no fixed ncurses codes: find the terminal's own, and give
  // the xterm forms codes of ours where the description lacks them.
  struct CtrlKey {
    const char* name;
    const char* xterm_sequence;
    std::uint8_t scan_code;
  };
  const CtrlKey ctrl_keys[] = {
      {"kLFT5", "\033[1;5D", scan::kCtrlLeft}, {"kRIT5", "\033[1;5C", scan::kCtrlRight},
      {"kEND5", "\033[1;5F", scan::kCtrlEnd},  {"kHOM5", "\033[1;5H", scan::kCtrlHome},
      {"kPRV5", "\033[5;5~", scan::kCtrlPgUp}, {"kNXT5", "\033[6;5~", scan::kCtrlPgDn},
  };
  int own_code = kFirstOwnKeyCode;
  for (const CtrlKey& ctrl : ctrl_keys) {
    if (const char* sequence = StringCapability(ctrl.name)) {
      if (const int code = key_defined(sequence); code > 0) {
        decoder_.MapKeyCode(code, ExtendedKey(ctrl.scan_code));
      }
    }
    int code = key_defined(ctrl.xterm_sequence);
    if (code == 0 && define_key(ctrl.xterm_sequence, own_code) == OK) code = own_code++;
    if (code > 0) decoder_.MapKeyCode(code, ExtendedKey(ctrl.scan_code));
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
    if (const char* keypad_off = StringCapability("rmkx")) WriteAll(fileno(output_), keypad_off);
    reset_shell_mode();
  }
  delwin(input_window_);
  delscreen(screen_);
}

void TerminalDevice::RestoreScreen() {
  curs_set(initial_cursor_);
  endwin();
  // endwin leaves the cursor on the bottom row; the shell should go on where the program's
  // own cursor stood.
  ScreenPos pos{2, 1};  // below the notice of a window that is too small
  if (presented_ && !too_small_) {
    pos = last_screen_.cursor();
    if (pos.column > ScreenModel::kColumns) pos.column = ScreenModel::kColumns;
  }
  if (const char* move = StringCapability("cup")) {
    std::fflush(output_);
    WriteAll(fileno(output_), tiparm(move, pos.row - 1, pos.column - 1));
  }
}

std::chrono::nanoseconds TerminalDevice::Now() {
  return clock::now().time_since_epoch();
}

void TerminalDevice::Sleep(std::chrono::nanoseconds duration) {
  SleepNoticingSignals(duration);
}

bool TerminalDevice::ReadInput(int wait_ms) {
  wtimeout(input_window_, wait_ms);
  const auto started = clock::now();
  wint_t value = 0;
  const int kind = wget_wch(input_window_, &value);
  if (kind == ERR) {
    // A terminal that is gone fails every read at once, without waiting.
    if (wait_ms >= kSliceMs && clock::now() - started < milliseconds{wait_ms / 4}) {
      if (++quick_failures_ >= kQuickFailuresForHangup) throw SignalStop(SIGHUP);
    }
    return false;
  }
  quick_failures_ = 0;
  if (kind == KEY_CODE_YES && value == KEY_RESIZE) {
    if (HasScreen() && presented_) Draw();
    return true;
  }
  std::vector<KeyString> keys;
  decoder_.Feed(kind == KEY_CODE_YES ? TerminalInput::Code(static_cast<int>(value))
                                     : TerminalInput::Char(static_cast<char32_t>(value)),
                keys);
  // Whatever arrived together with an Esc belongs to it: Alt, or a sequence.
  while (decoder_.pending()) {
    wtimeout(input_window_, 0);
    const int next = wget_wch(input_window_, &value);
    if (next == ERR || (next == KEY_CODE_YES && value == KEY_RESIZE)) {
      decoder_.FeedPause(keys);
    } else {
      decoder_.Feed(next == KEY_CODE_YES ? TerminalInput::Code(static_cast<int>(value))
                                         : TerminalInput::Char(static_cast<char32_t>(value)),
                    keys);
    }
  }
  decoded_.insert(decoded_.end(), keys.begin(), keys.end());
  return true;
}

KeyWait TerminalDevice::NextKey(std::optional<milliseconds> timeout, Key& key) {
  set_term(screen_);
  const auto deadline = timeout ? clock::now() + *timeout : clock::time_point::max();
  for (;;) {
    if (TakeSignalKey(key)) return KeyWait::kKey;
    if (!decoded_.empty()) {
      key = Key{std::move(decoded_.front()), false};
      decoded_.pop_front();
      return KeyWait::kKey;
    }
    int wait_ms = kSliceMs;
    if (timeout) {
      const auto left = std::chrono::ceil<milliseconds>(deadline - clock::now()).count();
      wait_ms = static_cast<int>(std::clamp<long long>(left, 0, kSliceMs));
    }
    if (!ReadInput(wait_ms) && clock::now() >= deadline) return KeyWait::kTimeout;
  }
}

void TerminalDevice::Present(const ScreenModel& screen, CursorShape cursor) {
  set_term(screen_);
  last_screen_ = screen;
  last_cursor_ = cursor;
  presented_ = true;
  Draw();
}

void TerminalDevice::FollowTerminalSize() {
  const auto [rows, columns] = TerminalSize(fileno(output_));
  if (rows > 0 && columns > 0 && (rows != LINES || columns != COLS)) resize_term(rows, columns);
}

void TerminalDevice::Draw() {
  FollowTerminalSize();
  too_small_ = LINES < ScreenModel::kRows || COLS < ScreenModel::kColumns;
  if (too_small_) {
    DrawNotice();
    return;
  }
  if (LINES != drawn_lines_ || COLS != drawn_columns_) drawn_.reset();
  const short pair = has_colour_ ? kGreyOnBlack : 0;
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
      if (drawn_ && drawn_->At(row, column) == last_screen_.At(row, column)) continue;
      const wchar_t glyph[2] = {static_cast<wchar_t>(Cp437Glyph(last_screen_.At(row, column).byte)),
                                L'\0'};
      cchar_t cell;
      setcchar(&cell, glyph, A_NORMAL, pair, nullptr);
      // The bottom-right cell reports that the cursor cannot move on; it is drawn anyway.
      mvwadd_wch(stdscr, row - 1, column - 1, &cell);
    }
  }
  drawn_ = last_screen_;
  drawn_lines_ = LINES;
  drawn_columns_ = COLS;
  if (last_cursor_ == CursorShape::kHidden) {
    // An invisible cursor need not be brought back to where the last cell was written:
    // that move would cost bytes on every frame.
    leaveok(stdscr, TRUE);
    curs_set(0);
  } else {
    leaveok(stdscr, FALSE);
    const ScreenPos pos = last_screen_.cursor();
    wmove(stdscr, pos.row - 1, std::min(pos.column, ScreenModel::kColumns) - 1);
    if (curs_set(last_cursor_ == CursorShape::kHalfBlock ? 2 : 1) == ERR) curs_set(1);
  }
  wrefresh(stdscr);
}

void TerminalDevice::DrawNotice() {
  drawn_.reset();
  werase(stdscr);
  mvwaddnstr(stdscr, 0, 0, kTooSmallNotice.data(),
             static_cast<int>(std::min<std::size_t>(kTooSmallNotice.size(), COLS)));
  curs_set(0);
  wrefresh(stdscr);
}

void TerminalDevice::Beep() {
  set_term(screen_);
  beep();
}

}  // namespace murvo
