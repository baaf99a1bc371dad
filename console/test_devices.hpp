#pragma once
// Test doubles for the console: keys from a script on a virtual clock, and a display that
// records what a real one would have been asked to do.
#include <chrono>
#include <deque>
#include <stdexcept>
#include <string>

#include "console/devices.hpp"

namespace murvo::testing {

// Thrown when a test's script runs out while the program waits forever for a key: a test
// that forgot a key fails instead of hanging.
class ScriptExhausted : public std::runtime_error {
 public:
  ScriptExhausted() : std::runtime_error("the key script ran out while the program waited") {}
};

class ScriptedKeys : public KeySource {
 public:
  // keyboard = false behaves like a redirected standard input: the end of the script is the
  // end of the input.
  explicit ScriptedKeys(bool keyboard = true) : keyboard_(keyboard) {}

  // Keys typed ahead: they are waiting from now on.
  ScriptedKeys& Type(const KeyString& key);
  // Every byte of the text as a one-byte key.
  ScriptedKeys& TypeText(std::string_view text);
  ScriptedKeys& Break();
  // A key pressed `delay` after the last scripted key (or after now).
  ScriptedKeys& TypeAfter(std::chrono::nanoseconds delay, const KeyString& key);

  KeyWait NextKey(std::optional<std::chrono::milliseconds> timeout, Key& key) override;
  std::chrono::nanoseconds Now() override { return now_; }
  void Sleep(std::chrono::nanoseconds duration) override { now_ += duration; }
  bool IsKeyboard() const override { return keyboard_; }

  std::size_t pending() const { return script_.size(); }

 private:
  struct Timed {
    std::chrono::nanoseconds at;
    Key key;
  };
  std::chrono::nanoseconds LastTime() const { return script_.empty() ? now_ : script_.back().at; }

  bool keyboard_;
  std::chrono::nanoseconds now_{0};
  std::deque<Timed> script_;
};

class RecordingDisplay : public Display {
 public:
  explicit RecordingDisplay(bool screen = true) : screen_(screen) {}
  bool IsScreen() const override { return screen_; }
  void Stream(ByteView bytes) override { stream_.append(bytes); }
  void Present(const ScreenModel&, CursorShape) override {}
  void Beep() override { ++beeps_; }

  const std::string& stream() const { return stream_; }
  int beeps() const { return beeps_; }

 private:
  bool screen_;
  std::string stream_;
  int beeps_ = 0;
};

// A row of the screen as text, trailing blanks dropped, for compact expectations.
std::string RowText(const ScreenModel& screen, int row);

}  // namespace murvo::testing
