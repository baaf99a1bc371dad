#pragma once
// The run-time failure stop. Nothing in the program handles a failure where it happens: the
// failing operation throws, the stack unwinds (closing what RAII owns on the way), and the
// program's one top-level handler (RunWithStopHandler in cfgread/stop_handler.hpp) writes the
// report, closes every channel, restores the terminal and sets the exit status.
#include <exception>
#include <string>
#include <string_view>

namespace murvo {

// The place in the source of a failing operation, taken as a default argument. It stands in
// for std::source_location, whose library support needs a compiler built-in that the clang
// used here for fuzzing and static checks lacks; these built-ins work in every compiler.
class SourcePlace {
 public:
  static constexpr SourcePlace current(const char* file = __builtin_FILE(),
                                       unsigned line = __builtin_LINE()) noexcept {
    return SourcePlace(file, line);
  }
  constexpr const char* file_name() const noexcept { return file_; }
  constexpr unsigned line() const noexcept { return line_; }

 private:
  constexpr SourcePlace(const char* file, unsigned line) : file_(file), line_(line) {}
  const char* file_;
  unsigned line_;
};

// Failure numbers the program can raise; their texts are in FailureText.
namespace failure {
inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kTypeMismatch = 13;
inline constexpr int kOutOfStringSpace = 14;
inline constexpr int kDeviceFault = 25;
inline constexpr int kBadFileNameOrNumber = 52;
inline constexpr int kFileAlreadyOpen = 55;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEndOfFile = 62;
inline constexpr int kBadRecordNumber = 63;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kDiskMediaError = 72;
inline constexpr int kPathFileAccessError = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace failure

// The fixed text of a failure number; "Unprintable error" for a number without one.
std::string_view FailureText(int number);

// The module name shown in every report, always 8 characters wide.
inline constexpr std::string_view kModuleName = "CFGREAD ";

// A source place as "folder/file.cpp:line", stable across build trees.
std::string FormatFailurePlace(const SourcePlace& where);

// The report line without its surrounding CR LF:
// "<text> in module CFGREAD  at address <place>".
std::string FormatFailureReport(int number, std::string_view place);

class RunTimeFailure : public std::exception {
 public:
  RunTimeFailure(int number, SourcePlace where);
  int number() const { return number_; }
  const std::string& place() const { return place_; }
  const char* what() const noexcept override { return report_.c_str(); }

 private:
  int number_;
  std::string place_;
  std::string report_;
};

// Ends the program through the failure stop. Never returns.
[[noreturn]] void StopWithError(int number, SourcePlace where = SourcePlace::current());

// Ctrl-C or Ctrl-Break in a prompt: the break stop.
class BreakStop : public std::exception {
 public:
  const char* what() const noexcept override { return "*Break*"; }
};

// Quit: the normal end of the program.
class QuitProgram : public std::exception {
 public:
  const char* what() const noexcept override { return "quit"; }
};

// SIGTERM or SIGHUP arrived: end as quickly and cleanly as possible.
class SignalStop : public std::exception {
 public:
  explicit SignalStop(int signal_number) : signal_number_(signal_number) {}
  int signal_number() const { return signal_number_; }
  const char* what() const noexcept override { return "signal"; }

 private:
  int signal_number_;
};

// Exit statuses. A failure stop and a break stop are told apart from a normal end, so that a
// script calling the program can see that something went wrong.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitBreak = 130;
inline int ExitStatusForSignal(int signal_number) {
  return 128 + signal_number;
}

}  // namespace murvo
