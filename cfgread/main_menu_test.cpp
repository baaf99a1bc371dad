/*
 * Drives the main menu with scripted keys and checks the screen model, the recorded callbacks and
 * the way the run ends. A script that leads to Esc or Exit ends in QuitProgram. One that simply
 * runs out ends in ScriptExhausted while the menu waits for a key, which freezes the screen with
 * the pointer still drawn so that its row can be read.
 */
#include "cfgread/main_menu.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/test_devices.hpp"
#include "fileio/failure.hpp"

namespace murvo {
namespace {

using namespace std::chrono_literals;
using testing::RecordingDisplay;
using testing::RowText;
using testing::ScriptedKeys;

const KeyString kLeft = ExtendedKey(scan::kLeft);
const KeyString kF1 = ExtendedKey(scan::kF1);
const std::string kPointer = "\xAF";

// The three callbacks record their names instead of touching files, so a test can tell which entry
// ran and in what order.
class MainMenu : public ::testing::Test {
 protected:
  MainMenu() : console(keys, display) {
    actions.change_blood_amount = [this] { Record("blood"); };
    actions.edit_weapons = [this] { Record("weapons"); };
    actions.change_palette = [this] { Record("palette"); };
  }

  void Record(const std::string& name) {
    calls.push_back(name);
    // What the action found when it started.
    cursor_at_start.push_back(console.cursor());
    // Runs after the recording, so a test can add behaviour to an action without losing its entry
    // in calls.
    if (on_action) on_action();
  }

  // Runs the menu until the script ends and reports how it ended.
  void Run() { EXPECT_THROW(RunMainMenu(console, actions), QuitProgram); }

  // The pointer row while the menu waits.
  int PointerRow() const {
    // Gives 0 when no entry row shows the pointer and -1 when more than one does, so a pointer
    // left behind by a move fails the comparison with a real row.
    int found = 0;
    for (int row = 3; row <= 6; ++row) {
      if (console.screen().At(row, 1).byte == 175) found = found == 0 ? row : -1;
    }
    return found;
  }

  // The devices must be declared before the console, which is constructed from them.
  ScriptedKeys keys;
  RecordingDisplay display;
  Console console;
  MenuActions actions;
  std::vector<std::string> calls;
  std::vector<ScreenPos> cursor_at_start;
  std::function<void()> on_action;
};

TEST_F(MainMenu, DrawsTheLayoutAndQuitsOnEscWithTheCursorBelowIt) {
  keys.Type(kKeyEsc);
  Run();
  const ScreenModel& screen = console.screen();
  EXPECT_EQ(RowText(screen, 1), "  MurvoEd 2.05");
  EXPECT_EQ(RowText(screen, 2), "");
  EXPECT_EQ(RowText(screen, 3), "  Change amount of blood") << "the pointer is erased";
  EXPECT_EQ(RowText(screen, 4), "  Edit weapons");
  EXPECT_EQ(RowText(screen, 5), "  Change palettte");
  EXPECT_EQ(RowText(screen, 6), "  Exit");
  EXPECT_EQ(RowText(screen, 22), std::string(kCreditLine));
  for (int row : {7, 8, 9, 10, 21, 23, 24, 25}) EXPECT_EQ(RowText(screen, row), "") << row;
  EXPECT_EQ(console.cursor(), (ScreenPos{10, 3}));
  EXPECT_TRUE(calls.empty());
}

struct MoveCase {
  const char* name;
  std::vector<KeyString> keys;
  int pointer_row;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << c.name;
}

class MenuMoves : public MainMenu, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MenuMoves, PointerEndsOnRow) {
  for (const KeyString& key : GetParam().keys) keys.Type(key);
  // The script runs out while the menu waits with the pointer drawn.
  EXPECT_THROW(RunMainMenu(console, actions), testing::ScriptExhausted);
  EXPECT_EQ(PointerRow(), GetParam().pointer_row);
  EXPECT_TRUE(calls.empty());
}

// In down_from_exit_wraps, Up takes the pointer from 3 by way of 2 to 6, and Down by way of 7 back
// to 3. The cases with ignored keys end in Down to show that the menu still answers afterwards.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuMoves,
    ::testing::Values(MoveCase{"starts_on_3", {}, 3}, MoveCase{"up_wraps_to_exit", {kKeyUp}, 6},
                      MoveCase{"down", {kKeyDown}, 4},
                      MoveCase{"down_from_exit_wraps", {kKeyUp, kKeyDown}, 3},
                      MoveCase{"letters_h_p_k_are_not_arrows", {"H", "P", "K", kKeyDown}, 4},
                      MoveCase{"left_f1_backspace_ignored", {kLeft, kF1, "\b", kKeyDown}, 4},
                      MoveCase{"ctrl_c_ignored", {"\x03"}, 3}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// Each action puts the pointer back on row 3, so weapons needs one Down and palette two, counted
// from the top each time.
TEST_F(MainMenu, EnterRunsTheRowsActionThenRedrawsWithThePointerOn3) {
  keys.Type(kKeyEnter).Type(kKeyDown).Type(kKeyEnter).Type(kKeyDown).Type(kKeyDown).Type(kKeyEnter);
  EXPECT_THROW(RunMainMenu(console, actions), testing::ScriptExhausted);
  EXPECT_EQ(calls, (std::vector<std::string>{"blood", "weapons", "palette"}));
  for (ScreenPos pos : cursor_at_start) EXPECT_EQ(pos, (ScreenPos{10, 3}));
  EXPECT_EQ(PointerRow(), 3);
}

// Up wraps from row 3 to Exit on row 6, and Enter there must quit without running a callback.
TEST_F(MainMenu, EnterQuitsOnlyOnExit) {
  keys.Type(kKeyUp).Type(kKeyEnter);
  Run();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(console.cursor(), (ScreenPos{10, 3}));
}

// Zero to three Downs reach rows 3 to 6. Each round builds its own devices and console, so nothing
// carries over from the run before.
TEST_F(MainMenu, EscQuitsFromEveryRow) {
  for (int downs = 0; downs < 4; ++downs) {
    ScriptedKeys script;
    RecordingDisplay screen;
    Console fresh(script, screen);
    for (int i = 0; i < downs; ++i) script.Type(kKeyDown);
    script.Type(kKeyEsc);
    EXPECT_THROW(RunMainMenu(fresh, actions), QuitProgram) << downs;
  }
}

TEST_F(MainMenu, AKeyDuringTheClosingPauseIsTheMenusFirstKey) {
  // The action ends with a message and a one-second pause, cut short by Enter; the redrawn
  // menu then starts the same action again at once, and Down afterwards leaves row 4.
  int runs = 0;
  // Only the first run pauses; the second returns at once, so the late Down reaches the menu.
  on_action = [&] {
    if (++runs == 1) {
      console.PrintLine("Amount of blood changed");
      console.Pause(1);
    }
  };
  keys.Type(kKeyEnter).TypeAfter(300ms, kKeyEnter).TypeAfter(2s, kKeyDown);
  EXPECT_THROW(RunMainMenu(console, actions), testing::ScriptExhausted);
  EXPECT_EQ(calls, (std::vector<std::string>{"blood", "blood"}));
  EXPECT_EQ(PointerRow(), 4);
}

// The pointer goes 3, 4, 5, 4, so Enter must run weapons.
TEST_F(MainMenu, KeysTypedAheadAreTakenInOrder) {
  keys.Type(kKeyDown).Type(kKeyDown).Type(kKeyUp).Type(kKeyEnter);
  EXPECT_THROW(RunMainMenu(console, actions), testing::ScriptExhausted);
  EXPECT_EQ(calls, (std::vector<std::string>{"weapons"}));
}

}  // namespace
}  // namespace murvo
