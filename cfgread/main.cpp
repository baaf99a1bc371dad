#include <getopt.h>

#include <cstdio>
#include <string>

#include "cfgread/murvo_ed.hpp"
#include "console/console.hpp"
#include "fileio/failure.hpp"
#include "murvo_version.hpp"
#include "terminal/platform.hpp"
#include "terminal/platform_signals.hpp"
#include "terminal/terminal_device.hpp"

namespace {

constexpr int kExitUsage = 2;

constexpr const char* kHelp =
    "Usage: murvoed [--help | --version]\n"
    "Edits the files of the game Murvo in the current directory: the amount of\n"
    "blood (murvo.dat), the weapons' settings (murvo.exe, as murvoed.cfg describes\n"
    "them) and the palette (imported into murvo.exe), on an 80x25 text screen.\n"
    "\n"
    "Keys: Up, Down and Enter choose; Esc goes back or quits; in a prompt, type the\n"
    "value and press Enter. The keypad's digits and Enter work as on a PC.\n"
    "\n"
    "Environment: ESCDELAY, the milliseconds to wait after Esc for the rest of a\n"
    "key (default 50); raise it on a slow link if arrow keys are taken for Esc.\n"
    "\n"
    "Exit status: 0 after Exit or Esc, 1 after a failure, 2 for a usage error,\n"
    "130 after Ctrl-Break, 128+N after signal N (SIGTERM, SIGHUP, SIGQUIT).\n"
    "\n"
    "See murvoed(1).\n";

constexpr const char* kUsageLine = "Usage: murvoed [--help | --version]\n";

int Print(const char* text) {
  std::fputs(text, stdout);
  return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? murvo::kExitNormal
                                                              : murvo::kExitFailure;
}

// Returns the exit status when the arguments settle the run on their own, else -1.
int HandleArguments(int argc, char** argv) {
  enum Option { kHelpOption = 1, kVersionOption };
  const option options[] = {
      {"help", no_argument, nullptr, kHelpOption},
      {"version", no_argument, nullptr, kVersionOption},
      {nullptr, 0, nullptr, 0},
  };
  // getopt_long reports an unknown option itself, as "murvoed: unrecognized option ...".
  int first = 0;  // the option that acts: the first one given
  for (int chosen; (chosen = getopt_long(argc, argv, "", options, nullptr)) != -1;) {
    if (chosen != kHelpOption && chosen != kVersionOption) {
      std::fputs(kUsageLine, stderr);
      return kExitUsage;
    }
    if (first == 0) first = chosen;
  }
  if (optind < argc) {
    std::fprintf(stderr, "murvoed: unexpected argument '%s'\n%s", argv[optind], kUsageLine);
    return kExitUsage;
  }
  if (first == kHelpOption) return Print(kHelp);
  if (first == kVersionOption) {
    const std::string text =
        std::string("murvoed ") + murvo::kReleaseVersion + "\n" + murvo::kLicenceNotice;
    return Print(text.c_str());
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace murvo;
  if (const int status = HandleArguments(argc, argv); status >= 0) return status;
  try {
    // Declared first so that it is destroyed last: the terminal is restored after every
    // channel has been closed and the last screen drawn.
    PlatformConsole platform = OpenPlatformConsole();
    Console console(*platform.keys, *platform.display);
    const int status = RunMurvoEd(console);
    // The reader of the standard output went away: the run could not be finished.
    return OutputGone() ? kExitFailure : status;
  } catch (const TerminalRefused& refused) {
    std::fprintf(stderr, "murvoed: %s\n", refused.what());
    return kExitFailure;
  }
}
