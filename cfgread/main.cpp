#include <getopt.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cfgread/murvo_ed.hpp"
#include "console/console.hpp"
#include "fileio/backup_policy.hpp"
#include "fileio/failure.hpp"
#include "murvo_version.hpp"
#include "terminal/platform.hpp"
#include "terminal/platform_signals.hpp"
#include "terminal/terminal_device.hpp"

namespace {

constexpr int kExitUsage = 2;
// Every message names the program so, whatever path it was started by, as the tool does.
constexpr const char* kProgram = "murvoed";

constexpr const char* kHelp =
    "Usage: murvoed [--backup[=CONTROL]] [--suffix=SUFFIX] | --help | --version\n"
    "Edits the files of the game Murvo in the current directory: the amount of\n"
    "blood (murvo.dat), the weapons' settings (murvo.exe, as murvoed.cfg describes\n"
    "them) and the palette (imported into murvo.exe), on an 80x25 text screen.\n"
    "Changes go straight into the files, unless --backup asks for a backup.\n"
    "\n"
    "  -b, --backup[=CONTROL]  back up each file before the first change to it:\n"
    "                          CONTROL is none, simple, numbered or existing (the\n"
    "                          default: numbered where numbered backups exist)\n"
    "      --suffix=SUFFIX     a simple backup's suffix (default ~)\n"
    "  -h, --help              show this help\n"
    "  -V, --version           show the version\n"
    "\n"
    "Keys: Up, Down and Enter choose; Esc goes back or quits; in a prompt, type the\n"
    "value and press Enter. The keypad's digits and Enter work as on a PC.\n"
    "\n"
    "Environment: ESCDELAY, the milliseconds to wait after Esc for the rest of a\n"
    "key (default 50); raise it on a slow link if arrow keys are taken for Esc.\n"
    "VERSION_CONTROL and SIMPLE_BACKUP_SUFFIX, as for cp, for --backup.\n"
    "\n"
    "Exit status: 0 after Exit or Esc, 1 after a failure, 2 for a usage error,\n"
    "130 after Ctrl-Break, 128+N after signal N (SIGTERM, SIGHUP, SIGQUIT).\n"
    "\n"
    "See murvoed(1).\n";

constexpr const char* kUsageLine =
    "Usage: murvoed [--backup[=CONTROL]] [--suffix=SUFFIX] | --help | --version\n";

int Print(const char* text) {
  std::fputs(text, stdout);
  return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? murvo::kExitNormal
                                                              : murvo::kExitFailure;
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n%s", kProgram, message.c_str(), kUsageLine);
  return kExitUsage;
}

enum Option { kHelpOption = 'h', kVersionOption = 'V', kBackupOption = 'b', kSuffixOption = 256 };

constexpr option kOptions[] = {
    {"backup", optional_argument, nullptr, kBackupOption},
    {"help", no_argument, nullptr, kHelpOption},
    {"suffix", required_argument, nullptr, kSuffixOption},
    {"version", no_argument, nullptr, kVersionOption},
    {nullptr, 0, nullptr, 0},
};

// getopt_long's own messages, but under the program's name rather than the path it was
// started by. `word` is the argument at fault.
std::string OptionError(std::string_view word, int code, int option_letter) {
  if (!word.starts_with("--")) {
    const char letter = static_cast<char>(option_letter);
    return code == ':' ? std::string("option requires an argument -- '") + letter + "'"
                       : std::string("invalid option -- '") + letter + "'";
  }
  const std::string_view name = word.substr(2, word.find('=') - 2);
  // Told from the option and the word, not from the code: the BSD getopt_long (mingw's,
  // macOS's) returns ':' for an argument given to an option that takes none.
  const bool has_argument = word.find('=') != std::string_view::npos;
  for (const option& entry : kOptions) {
    if (entry.name == nullptr || !std::string_view(entry.name).starts_with(name)) continue;
    if (entry.has_arg == required_argument && !has_argument) {
      return "option '--" + std::string(entry.name) + "' requires an argument";
    }
    return "option '--" + std::string(entry.name) + "' doesn't allow an argument";
  }
  return "unrecognized option '--" + std::string(name) + "'";
}

// Returns the exit status when the arguments settle the run on their own, else -1.
int HandleArguments(int argc, char** argv, murvo::BackupChoice& backups) {
  opterr = 0;
  int first = 0;  // the option that acts: the first of --help and --version given
  murvo::BackupRequest request;
  for (;;) {
    const int previous = optind;
    const int chosen = getopt_long(argc, argv, ":hVb", kOptions, nullptr);
    if (chosen == -1) break;
    switch (chosen) {
      case kHelpOption:
      case kVersionOption:
        if (first == 0) first = chosen;
        break;
      case kBackupOption:
        request.asked = true;
        if (optarg != nullptr) request.control = optarg;
        break;
      case kSuffixOption:
        request.asked = true;
        request.suffix = optarg;
        break;
      default: {
        // The word at fault is the one getopt_long was reading: one back once it moved on.
        const int at = optind > previous ? optind - 1 : previous;
        return UsageError(OptionError(argv[at < argc ? at : argc - 1], chosen, optopt));
      }
    }
  }
  if (optind < argc) return UsageError(std::string("unexpected argument '") + argv[optind] + "'");
  if (first == kHelpOption) return Print(kHelp);
  if (first == kVersionOption) {
    const std::string text =
        std::string(kProgram) + " " + murvo::kReleaseVersion + "\n" + murvo::kLicenceNotice;
    return Print(text.c_str());
  }
  murvo::BackupDecision decision = murvo::DecideBackup(request, std::getenv("VERSION_CONTROL"),
                                                       std::getenv("SIMPLE_BACKUP_SUFFIX"));
  if (decision.error) return UsageError(*decision.error);
  backups = decision.choice;
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace murvo;
  BackupChoice backups;
  if (const int status = HandleArguments(argc, argv, backups); status >= 0) return status;
  try {
    // Declared first so that it is destroyed last: the terminal is restored after every
    // channel has been closed and the last screen drawn.
    PlatformConsole platform = OpenPlatformConsole();
    Console console(*platform.keys, *platform.display);
    const int status = RunMurvoEd(console, backups);
    // The reader of the standard output went away: the run could not be finished.
    return OutputGone() ? kExitFailure : status;
  } catch (const TerminalRefused& refused) {
    std::fprintf(stderr, "%s: %s\n", kProgram, refused.what());
    return kExitFailure;
  }
}
