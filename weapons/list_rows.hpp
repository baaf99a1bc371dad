#pragma once
// The two lists are circular views under a fixed pointer row: which entry each screen row
// shows, and how a scroll offset that ran off either end comes back.

namespace murvo {

inline constexpr int kListRows = 20;

// The offset brought into 0..count - 1 (a true modulo); unchanged when there are no entries.
int WrapTop(int top, int count);
// The 1-based entry shown in list row 1..20 for an offset already in range.
int EntryInRow(int row, int top, int count);

}  // namespace murvo
