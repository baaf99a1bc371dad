// The whole program with its real file access and actions, but keys from the command line
// and the output as the redirected byte stream: the fault scripts drive every action this
// way, including those whose keys (arrows) cannot be sent through a redirected input.
//
// Usage: murvoed_scripted KEY...
//   Up Down Left Right Home End Del Enter Esc Bs Tab  one key each
//   Break                                             Ctrl-Break
//   =TEXT                                             every byte of TEXT as a key
// The keys behave as a redirected input: when they run out, the input has ended.
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "cfgread/murvo_ed.hpp"
#include "console/console.hpp"
#include "console/test_devices.hpp"

namespace {

using namespace murvo;

bool AddKey(testing::ScriptedKeys& keys, std::string_view word) {
  static const std::map<std::string_view, KeyString> kNamed = {
      {"Up", kKeyUp},
      {"Down", kKeyDown},
      {"Left", ExtendedKey(scan::kLeft)},
      {"Right", ExtendedKey(scan::kRight)},
      {"Home", ExtendedKey(scan::kHome)},
      {"End", ExtendedKey(scan::kEnd)},
      {"Del", ExtendedKey(scan::kDel)},
      {"Enter", kKeyEnter},
      {"Esc", kKeyEsc},
      {"Bs", CharacterKey(keycode::kBackspace)},
      {"Tab", CharacterKey(keycode::kTab)},
  };
  if (word.starts_with('=')) {
    keys.TypeText(word.substr(1));
  } else if (word == "Break") {
    keys.Break();
  } else if (const auto named = kNamed.find(word); named != kNamed.end()) {
    keys.Type(named->second);
  } else {
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  testing::ScriptedKeys keys(/*keyboard=*/false);
  for (int i = 1; i < argc; ++i) {
    if (!AddKey(keys, argv[i])) {
      std::fprintf(stderr, "murvoed_scripted: unknown key '%s'\n", argv[i]);
      return 2;
    }
  }
  testing::RecordingDisplay display(/*screen=*/false);
  int status;
  {
    Console console(keys, display);
    status = RunMurvoEd(console);
  }
  std::fwrite(display.stream().data(), 1, display.stream().size(), stdout);
  return status;
}
