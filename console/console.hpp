#pragma once
// The text console: the seven operations every screen is built from, plus the few services
// that the prompts and the failure stop need. Pure logic over a ScreenModel, a key queue, a
// KeySource and a Display.
#include <chrono>
#include <deque>

#include "console/devices.hpp"
#include "console/key_string.hpp"
#include "console/screen_model.hpp"
#include "fileio/failure.hpp"

namespace murvo {

// Pause(seconds) waits 18 ticks a second plus one tick for every 5 seconds, at 18.2 ticks a
// second, as the PC clock did.
std::chrono::nanoseconds PauseDuration(int seconds);

class Console {
 public:
  Console(KeySource& keys, Display& display);

  void ClearScreen();
  // Failure 5 "Illegal function call" for a position off the screen.
  void MoveCursor(int row, int column, SourcePlace where = SourcePlace::current());
  void PrintLine(ByteView text);
  KeyString PollKey();
  KeyString WaitKey();
  void Pause(int seconds);
  [[noreturn]] void Quit();

  // --- for the prompts ---
  // Writes text by the rule for writing one byte, with no fit rule and no newline.
  void Write(ByteView text);
  void Newline();
  // Writes bytes as glyphs at the cursor (the echo of typed characters; never streamed).
  void EchoGlyphs(ByteView text);
  // The finished answer of a prompt, for a redirected output, so that a transcript shows it.
  void StreamEcho(ByteView text);
  // The next key for a prompt, waiting as long as it takes; Ctrl-Break included.
  // Failure 62 "Input past end of file" when the redirected input is used up.
  Key ReadPromptKey(SourcePlace where = SourcePlace::current());
  void DiscardTypedKeys();
  void SetCursorShape(CursorShape shape) { cursor_shape_ = shape; }
  CursorShape cursor_shape() const { return cursor_shape_; }
  void Beep();
  void SetCursor(ScreenPos pos) { screen_.SetCursor(pos); }
  ScreenPos cursor() const { return screen_.cursor(); }

  // --- for the failure stop ---
  // Writes through the standard output: CR and LF act as a teletype's.
  void WriteReport(ByteView text);
  // The stop's key wait: a short pause, every key typed so far discarded, then one key press.
  void WaitForKeyAfterStop();
  // True when both the keyboard and the screen are the console's own (nothing redirected).
  bool IsInteractive() const { return keys_.IsKeyboard() && display_.IsScreen(); }
  bool IsKeyboard() const { return keys_.IsKeyboard(); }
  bool IsScreen() const { return display_.IsScreen(); }
  // Brings the real screen up to date now.
  void Present();

  const ScreenModel& screen() const { return screen_; }

 private:
  void SoundPendingBeeps();
  // Moves every key that has already arrived into the queue; false at the end of the input.
  bool CollectWaitingKeys();

  KeySource& keys_;
  Display& display_;
  ScreenModel screen_;
  std::deque<Key> queue_;
  CursorShape cursor_shape_ = CursorShape::kHidden;
  bool input_ended_ = false;
};

}  // namespace murvo
