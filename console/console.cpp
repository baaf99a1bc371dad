#include "console/console.hpp"

#include "fileio/failure.hpp"

namespace murvo {

namespace {
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// Long enough for a user to see the report before a stray key dismisses it.
constexpr milliseconds kStopKeyDelay{300};

milliseconds RoundUpToMilliseconds(nanoseconds duration) {
  return std::chrono::ceil<milliseconds>(duration);
}
}  // namespace

nanoseconds PauseDuration(int seconds) {
  if (seconds <= 0) return nanoseconds{0};
  // 18 ticks a second and one more every 5 seconds, rounded to the nearest whole tick.
  const long long ticks = 18LL * seconds + (seconds + 2) / 5;
  return nanoseconds{ticks * 1'000'000'000LL * 10 / 182};
}

Console::Console(KeySource& keys, Display& display) : keys_(keys), display_(display) {}

void Console::ClearScreen() {
  screen_.Clear();
}

void Console::MoveCursor(int row, int column, SourcePlace where) {
  if (!screen_.MoveCursor(row, column)) StopWithError(failure::kIllegalFunctionCall, where);
}

void Console::PrintLine(ByteView text) {
  screen_.PrintLine(text);
  if (!display_.IsScreen()) {
    display_.Stream(text);
    display_.Stream("\r\n");
  }
  SoundPendingBeeps();
}

void Console::Write(ByteView text) {
  screen_.Write(text);
  if (!display_.IsScreen()) display_.Stream(text);
  SoundPendingBeeps();
}

void Console::Newline() {
  screen_.Newline();
  if (!display_.IsScreen()) display_.Stream("\r\n");
}

void Console::EchoGlyphs(ByteView text) {
  for (char c : text) screen_.WriteGlyph(static_cast<std::uint8_t>(c));
}

void Console::StreamEcho(ByteView text) {
  if (!display_.IsScreen()) display_.Stream(text);
}

void Console::SoundPendingBeeps() {
  const int beeps = screen_.TakeBeeps();
  if (!display_.IsScreen()) return;  // the stream carries the byte 7 itself
  for (int i = 0; i < beeps; ++i) display_.Beep();
}

void Console::Beep() {
  display_.Beep();
}

void Console::Present() {
  display_.Present(screen_, cursor_shape_);
}

bool Console::CollectWaitingKeys() {
  if (input_ended_) return false;
  Key key;
  for (;;) {
    switch (keys_.NextKey(milliseconds{0}, key)) {
      case KeyWait::kKey:
        queue_.push_back(key);
        break;
      case KeyWait::kTimeout:
        return true;
      case KeyWait::kEndOfInput:
        input_ended_ = true;
        return false;
    }
  }
}

KeyString Console::PollKey() {
  for (;;) {
    if (queue_.empty()) {
      Present();
      if (keys_.IsKeyboard()) {
        CollectWaitingKeys();
        if (queue_.empty()) return {};
      } else {
        // A redirected input always has a next byte, or it has ended.
        Key key;
        if (input_ended_ || keys_.NextKey(std::nullopt, key) != KeyWait::kKey) {
          input_ended_ = true;
          Quit();
        }
        queue_.push_back(key);
      }
    }
    Key key = std::move(queue_.front());
    queue_.pop_front();
    if (!key.ctrl_break) return key.text;
  }
}

KeyString Console::WaitKey() {
  for (;;) {
    if (KeyString key = PollKey(); !key.empty()) return key;
    // Nothing waiting: block until something arrives rather than spin.
    Key key;
    if (keys_.NextKey(std::nullopt, key) == KeyWait::kKey) queue_.push_back(key);
  }
}

void Console::Pause(int seconds) {
  const nanoseconds duration = PauseDuration(seconds);
  Present();
  if (!keys_.IsKeyboard()) {
    // Bytes of a redirected input are not key presses: the pause runs its full length.
    keys_.Sleep(duration);
    return;
  }
  // Keys that were already waiting do not end the pause; only a new press does.
  CollectWaitingKeys();
  const nanoseconds deadline = keys_.Now() + duration;
  for (nanoseconds now = keys_.Now(); now < deadline; now = keys_.Now()) {
    Key key;
    if (keys_.NextKey(RoundUpToMilliseconds(deadline - now), key) == KeyWait::kKey) {
      queue_.push_back(key);
      return;
    }
  }
}

void Console::Quit() {
  throw QuitProgram();
}

Key Console::ReadPromptKey(SourcePlace where) {
  if (!queue_.empty()) {
    Key key = std::move(queue_.front());
    queue_.pop_front();
    return key;
  }
  Present();
  Key key;
  for (;;) {
    if (input_ended_) StopWithError(failure::kInputPastEndOfFile, where);
    switch (keys_.NextKey(std::nullopt, key)) {
      case KeyWait::kKey:
        return key;
      case KeyWait::kTimeout:
        break;
      case KeyWait::kEndOfInput:
        input_ended_ = true;
        break;
    }
  }
}

void Console::DiscardTypedKeys() {
  queue_.clear();
  if (keys_.IsKeyboard()) {
    CollectWaitingKeys();
    queue_.clear();
  }
}

void Console::WriteReport(ByteView text) {
  for (char c : text) screen_.WriteTeletype(static_cast<std::uint8_t>(c));
  if (!display_.IsScreen()) display_.Stream(text);
}

void Console::WaitForKeyAfterStop() {
  Present();
  keys_.Sleep(kStopKeyDelay);
  DiscardTypedKeys();
  Key key;
  while (keys_.NextKey(std::nullopt, key) == KeyWait::kTimeout) {
  }
}

}  // namespace murvo
