/*
 * Looks up string capabilities in the terminal description that curses has loaded, and expands,
 * sends or blanks them. A description must be loaded before any lookup.
 */
#include "console/terminal_capabilities.hpp"

#include <curses.h>
#include <term.h>

#include "console/stream_devices.hpp"

namespace murvo {

namespace {
// tputs hands its bytes to a plain function, one at a time.
std::string* g_expanded = nullptr;

int AppendExpanded(int byte) {
  g_expanded->push_back(static_cast<char>(byte));
  return byte;
}
}  // namespace

const char* StringCapability(const char* name) {
  char* value = tigetstr(name);
  // ncurses marks "not a string capability" with the address -1.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

const char* CursorVisibilityCapability(int visibility) {
  if (visibility == 0) return StringCapability("civis");
  if (visibility == 2) {
    // Without a very visible cursor, visibility 2 falls through to the normal one.
    if (const char* very_visible = StringCapability("cvvis")) return very_visible;
  }
  return StringCapability("cnorm");
}

std::string ExpandCapability(const char* sequence) {
  std::string expanded;
  if (sequence == nullptr) return expanded;
  // The callback takes no context argument, so the target string passes through a global; two
  // expansions must not overlap.
  g_expanded = &expanded;
  tputs(sequence, 1, AppendExpanded);
  g_expanded = nullptr;
  return expanded;
}

void SendCapability(int descriptor, const char* sequence) {
  const std::string bytes = ExpandCapability(sequence);
  if (!bytes.empty()) WriteAll(descriptor, bytes);
}

// Overwrites the loaded description in place, so later lookups of this name yield an empty string
// rather than nullptr.
void EmptyCapability(const char* name) {
  if (char* sequence = const_cast<char*>(StringCapability(name))) sequence[0] = '\0';
}

}  // namespace murvo
