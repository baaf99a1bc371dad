/*
 * Plays a key script against a virtual clock: the builder calls queue keys at absolute times, and
 * NextKey takes them from the front, moving the clock forward instead of waiting.
 */
#include "console/test_devices.hpp"

namespace murvo::testing {

ScriptedKeys& ScriptedKeys::Type(const KeyString& key) {
  script_.push_back({LastTime(), Key{key, false}});
  return *this;
}

ScriptedKeys& ScriptedKeys::TypeText(std::string_view text) {
  for (char c : text) Type(KeyString(1, c));
  return *this;
}

ScriptedKeys& ScriptedKeys::Break() {
  script_.push_back({LastTime(), Key{{}, true}});
  return *this;
}

ScriptedKeys& ScriptedKeys::TypeAfter(std::chrono::nanoseconds delay, const KeyString& key) {
  script_.push_back({LastTime() + delay, Key{key, false}});
  return *this;
}

KeyWait ScriptedKeys::NextKey(std::optional<std::chrono::milliseconds> timeout, Key& key) {
  if (script_.empty()) {
    if (!keyboard_) return KeyWait::kEndOfInput;
    if (!timeout) throw ScriptExhausted();
    now_ += *timeout;
    return KeyWait::kTimeout;
  }
  const Timed& next = script_.front();
  if (next.at > now_) {
    // With the clock at 0 and a key due at 100 ms, a 30 ms timeout moves the clock to 30 and
    // leaves the key queued; a 100 ms timeout delivers it.
    if (timeout && now_ + *timeout < next.at) {
      now_ += *timeout;
      return KeyWait::kTimeout;
    }
    now_ = next.at;
  }
  key = next.key;
  script_.pop_front();
  return KeyWait::kKey;
}

// A row of nothing but spaces gives an empty string.
std::string RowText(const ScreenModel& screen, int row) {
  std::string text = screen.RowBytes(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace murvo::testing
