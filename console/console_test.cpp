/*
 * Drives a Console with scripted keys and a recording display, so that timing, key order and
 * streamed bytes can be checked without a terminal. Tests of the console build a fresh Rig, script
 * keys where needed, make their calls, then read the clock, the pending keys or the recorded
 * output. Time is virtual and moves only when the console waits, so pauses can be measured
 * closely.
 */
#include "console/console.hpp"

#include <gtest/gtest.h>

#include "console/test_devices.hpp"
#include "fileio/failure.hpp"
#include "fileio/test_files.hpp"

namespace murvo {
namespace {

using namespace std::chrono_literals;
using testing::RecordingDisplay;
using testing::ScriptedKeys;

struct Rig {
  explicit Rig(bool keyboard = true, bool screen = true)
      : keys(keyboard), display(screen), console(keys, display) {}
  // The console keeps references to both devices, so they are declared first: built before it and
  // destroyed after it.
  ScriptedKeys keys;
  RecordingDisplay display;
  Console console;
};

// The wait is made in whole milliseconds, so it may end up to one millisecond late.
void ExpectFullPause(std::chrono::nanoseconds waited) {
  EXPECT_GE(waited, PauseDuration(1));
  // One second is 18 ticks, or 989,010,989 ns, which Pause rounds up to a 990 ms timeout.
  EXPECT_LT(waited, PauseDuration(1) + 1ms);
}

TEST(Pause, CountsPcClockTicks) {
  EXPECT_EQ(PauseDuration(0), std::chrono::nanoseconds(0));
  EXPECT_NEAR(std::chrono::duration<double>(PauseDuration(1)).count(), 18 / 18.2, 1e-9);
  EXPECT_NEAR(std::chrono::duration<double>(PauseDuration(5)).count(), 91 / 18.2, 1e-9);
  // 18 * 3 + (3 + 2) / 5 gives 55 ticks: rounding brings the extra tick in from 3 seconds on.
  EXPECT_NEAR(std::chrono::duration<double>(PauseDuration(3)).count(), 55 / 18.2, 1e-9);
}

TEST(Pause, RunsItsFullLengthWithoutAKey) {
  Rig rig;
  rig.console.Pause(1);
  ExpectFullPause(rig.keys.Now());
}

TEST(Pause, EndsEarlyOnAKeyAndLeavesItForTheNextPoll) {
  Rig rig;
  rig.keys.TypeAfter(200ms, "x");
  rig.console.Pause(1);
  EXPECT_EQ(rig.keys.Now(), 200ms);
  EXPECT_EQ(rig.console.PollKey(), "x");
  EXPECT_EQ(rig.console.PollKey(), "");
}

TEST(Pause, AKeyAlreadyWaitingDoesNotEndIt) {
  Rig rig;
  rig.keys.Type("a");
  // Pause moves the waiting key into the queue before it sets its deadline, and PollKey finds it
  // there.
  rig.console.Pause(1);
  ExpectFullPause(rig.keys.Now());
  EXPECT_EQ(rig.console.PollKey(), "a");
}

TEST(PollKey, ReturnsKeysInOrderAndEmptyAtOnce) {
  Rig rig;
  EXPECT_EQ(rig.console.PollKey(), "");
  rig.keys.Type(kKeyUp).Type("H").Break().Type(CharacterKey(3));
  EXPECT_EQ(rig.console.PollKey(), (KeyString{'\0', 72}));
  EXPECT_EQ(rig.console.PollKey(), "H");
  EXPECT_EQ(rig.console.PollKey(), "\x03") << "Ctrl-Break is dropped, Ctrl-C is a key";
  EXPECT_EQ(rig.keys.Now(), 0ns);
}

TEST(PollKey, EndOfRedirectedInputQuits) {
  Rig rig(/*keyboard=*/false);
  rig.keys.TypeText("a");
  EXPECT_EQ(rig.console.WaitKey(), "a");
  // WaitKey polls first, and at the end of a redirected input the poll itself throws.
  EXPECT_THROW(rig.console.WaitKey(), QuitProgram);
}

TEST(PromptKeys, EndOfRedirectedInputIsFailure62) {
  Rig rig(/*keyboard=*/false);
  EXPECT_TRUE(
      testing::StopsWith([&] { rig.console.ReadPromptKey(); }, failure::kInputPastEndOfFile));
}

TEST(PromptKeys, CtrlBreakReachesThePrompt) {
  Rig rig;
  rig.keys.Break();
  EXPECT_TRUE(rig.console.ReadPromptKey().ctrl_break);
}

TEST(Console, MoveCursorOffTheScreenIsFailure5) {
  Rig rig;
  EXPECT_TRUE(
      testing::StopsWith([&] { rig.console.MoveCursor(26, 1); }, failure::kIllegalFunctionCall));
}

TEST(Console, RedirectedOutputGetsBytesWithCrLf) {
  Rig rig(/*keyboard=*/true, /*screen=*/false);
  rig.console.ClearScreen();
  rig.console.MoveCursor(10, 3);
  rig.console.Write("Prompt: ");
  rig.console.StreamEcho("42");
  rig.console.Newline();
  rig.console.PrintLine("Done\a");
  EXPECT_EQ(rig.display.stream(), "Prompt: 42\r\nDone\a\r\n");
  // The bell has already gone out as byte 7 in the stream, so it is not sounded again.
  EXPECT_EQ(rig.display.beeps(), 0);
}

TEST(Console, BellInTextBeepsTheScreen) {
  Rig rig;
  rig.console.PrintLine("\a");
  EXPECT_EQ(rig.display.beeps(), 1);
}

TEST(Console, StopKeyWaitDiscardsKeysTypedBefore) {
  Rig rig;
  // The discard comes after a 300 ms sleep, so b, due at 1 s, is still ahead.
  rig.keys.Type("a").TypeAfter(1s, "b").TypeAfter(1s, "c");
  rig.console.WaitForKeyAfterStop();
  EXPECT_EQ(rig.keys.pending(), 1u) << "a was discarded, b ended the wait, c is untouched";
}

}  // namespace
}  // namespace murvo
