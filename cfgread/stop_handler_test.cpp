/*
 * Checks how each way out of the menu becomes an exit status, a report and a closing of the
 * channels. The scripted keys choose an entry whose callback throws, or quit, and a counter stands
 * in for the channel table. Most tests use a screen and keyboard; those with redirected output
 * read the raw stream instead.
 */
#include "cfgread/stop_handler.hpp"

#include <gtest/gtest.h>

#include "console/test_devices.hpp"
#include "fileio/failure.hpp"

namespace murvo {
namespace {

using testing::RecordingDisplay;
using testing::RowText;
using testing::ScriptedKeys;

struct Ending {
  int status;
  int closes;
};

class StopHandler : public ::testing::Test {
 protected:
  // Counts the calls to the closing function, so a test can tell a single close from a missing or
  // repeated one.
  Ending Run(Console& console) {
    int closes = 0;
    int status = RunWithStopHandler(
        console, [&] { ++closes; }, actions);
    return {status, closes};
  }
  // In menu order: blood fails, weapons does nothing and palette breaks.
  MenuActions actions{[] { StopWithError(failure::kFileAlreadyOpen); }, [] {},
                      [] { throw BreakStop(); }};
};

TEST_F(StopHandler, QuitIsStatusZeroAndClosesEverything) {
  ScriptedKeys keys;
  RecordingDisplay display;
  Console console(keys, display);
  keys.Type(kKeyEsc);
  Ending end = Run(console);
  EXPECT_EQ(end.status, kExitNormal);
  EXPECT_EQ(end.closes, 1);
}

// The report's leading line break moves from row 10 to 11, its trailing one to 12, and the
// prompt's own to 13. The x typed a second later answers the key wait, so no key may be left
// pending.
TEST_F(StopHandler, FailureReportsBelowCursorWaitsAndExitsOne) {
  ScriptedKeys keys;
  RecordingDisplay display;
  Console console(keys, display);
  keys.Type(kKeyEnter).TypeAfter(std::chrono::seconds(1), "x");
  Ending end = Run(console);
  EXPECT_EQ(end.status, kExitFailure);
  EXPECT_EQ(end.closes, 1);
  // The menu's cursor was at row 10, column 3: the report starts on row 11.
  const std::string report = RowText(console.screen(), 11);
  EXPECT_EQ(report.rfind("File already open in module CFGREAD  at address ", 0), 0u) << report;
  EXPECT_EQ(RowText(console.screen(), 12), "");
  EXPECT_EQ(RowText(console.screen(), 13), "Hit any key to return to system");
  EXPECT_EQ(RowText(console.screen(), 1), "  MurvoEd 2.05") << "the screen is not cleared";
  EXPECT_EQ(keys.pending(), 0u);
}

TEST_F(StopHandler, RedirectedOutputGetsTheReportAndNoKeyWait) {
  ScriptedKeys keys;
  RecordingDisplay stream(/*screen=*/false);
  Console console(keys, stream);
  keys.Type(kKeyEnter);
  Ending end = Run(console);
  EXPECT_EQ(end.status, kExitFailure);
  const std::string& out = stream.stream();
  const auto at = out.find("\r\nFile already open in module CFGREAD  at address ");
  ASSERT_NE(at, std::string::npos) << out;
  EXPECT_EQ(out.substr(out.size() - 2), "\r\n");
  EXPECT_EQ(out.find("Hit any key"), std::string::npos);
}

// Up twice goes from row 3 to 6 and then 5, the palette entry. The text starts at the cursor's
// column 3, hence the two blanks, and no line break follows it, so the prompt lands on row 11.
TEST_F(StopHandler, BreakWritesBreakAfterTheTextAndExits130) {
  ScriptedKeys keys;
  RecordingDisplay display;
  Console console(keys, display);
  keys.Type(kKeyUp).Type(kKeyUp).Type(kKeyEnter).TypeAfter(std::chrono::seconds(1), "x");
  Ending end = Run(console);
  EXPECT_EQ(end.status, kExitBreak);
  EXPECT_EQ(end.closes, 1);
  EXPECT_EQ(RowText(console.screen(), 10), "  *Break*");
  EXPECT_EQ(RowText(console.screen(), 11), "Hit any key to return to system");
}

// The failure leaves the quit branch and is caught by the outer handler, which closes again. Only
// the first call fails, so the second pass can finish.
TEST_F(StopHandler, AFailingCloseAtQuitIsReportedNotLost) {
  ScriptedKeys keys(/*keyboard=*/false);
  RecordingDisplay stream(/*screen=*/false);
  Console console(keys, stream);
  keys.Type(kKeyEsc);
  int closes = 0;
  int status = RunWithStopHandler(
      console,
      [&] {
        if (++closes == 1) StopWithError(failure::kDeviceIoError);
      },
      actions);
  EXPECT_EQ(status, kExitFailure);
  EXPECT_NE(stream.stream().find("Device I/O error in module CFGREAD "), std::string::npos);
}

// The status is 128 + 15 = 143. This path has no key wait, so the script needs no further key.
TEST_F(StopHandler, SignalEndsWithItsStatus) {
  ScriptedKeys keys;
  RecordingDisplay display;
  Console console(keys, display);
  keys.Type(kKeyDown).Type(kKeyEnter);
  actions.edit_weapons = [] { throw SignalStop(15); };
  Ending end = Run(console);
  EXPECT_EQ(end.status, 143);
  EXPECT_EQ(end.closes, 1);
}

}  // namespace
}  // namespace murvo
