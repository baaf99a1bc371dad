#include <csignal>
#include <cstdio>
#include <cstring>

#include "cfgread/murvo_ed.hpp"
#include "console/console.hpp"
#include "console/platform.hpp"
#include "console/platform_signals.hpp"
#include "console/terminal_device.hpp"
#include "fileio/failure.hpp"
#include "murvo_version.hpp"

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

// Returns the exit status when the arguments settle the run on their own, else -1.
int HandleArguments(int argc, char** argv) {
  if (argc <= 1) return -1;
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("murvoed %s\n%s", murvo::kReleaseVersion, murvo::kLicenceNotice);
    return std::fflush(stdout) == 0 ? murvo::kExitNormal : murvo::kExitFailure;
  }
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kHelp, stdout);
    return std::fflush(stdout) == 0 ? murvo::kExitNormal : murvo::kExitFailure;
  }
  std::fprintf(stderr, "murvoed: unexpected argument '%s'\nUsage: murvoed [--help | --version]\n",
               argv[1]);
  return kExitUsage;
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
