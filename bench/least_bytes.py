#!/usr/bin/env python3
"""The fewest bytes a terminal program could send to turn one screen into the next.

Screens are taken from tmux, which serves as the terminal emulator: the program runs in a
detached 80x25 pane, keys go in with send-keys, and each settled screen is read back with
capture-pane. Between two screens the least possible output is, row by row from the top,
for each run of changed cells the cheapest cursor move that reaches its first cell (or, on
the same row, rewriting the unchanged cells in between when that is shorter) followed by
the UTF-8 bytes of the run's new glyphs; or, where the rest of the row turns blank, the
glyphs up to its last non-blank cell and one erase to end of line. Before that, one band of
rows may be scrolled by one line (set the scrolling region, index or reverse index, reset
the region) when the screen moved that way. Moves, erases and scrolls are priced from the
terminal's own terminfo entry, so the figure is for the same terminal type as the recorded
one. Attributes are taken as already set (every cell is the same grey on black): the figure
is "the changed cells, and the moves, erases and one-band scroll that a program may use to
reach them", the means the program itself uses.
"""

import curses
import os
import shutil
import subprocess
import tempfile
import time

ROWS, COLUMNS = 25, 80


class MovePrices:
    def __init__(self, term):
        fd = os.open(os.devnull, os.O_WRONLY)
        try:
            curses.setupterm(term, fd)
        finally:
            os.close(fd)
        self.caps = {name: curses.tigetstr(name) for name in (
            "cup", "home", "hpa", "vpa", "cr", "cub1", "cub", "cuf1", "cuf", "cud1", "cud",
            "cuu1", "cuu", "el", "csr", "ind", "ri")}

    def _param(self, name, *args):
        cap = self.caps.get(name)
        return len(curses.tparm(cap, *args)) if cap else None

    def _repeat(self, single, count, many):
        options = []
        if self.caps.get(single):
            options.append(len(self.caps[single]) * count)
        if self.caps.get(many):
            options.append(self._param(many, count))
        return min(options) if options else None

    def horizontal(self, c0, c1):
        """Bytes to go from column c0 to c1 on the same row; c0 81 is the pending wrap."""
        if c0 == c1:
            return 0
        options = [self._param("hpa", c1 - 1)]
        if self.caps.get("cr"):
            right = 0 if c1 == 1 else self._repeat("cuf1", c1 - 1, "cuf")
            if right is not None:
                options.append(len(self.caps["cr"]) + right)
        if c0 <= COLUMNS:
            if c1 < c0:
                options.append(self._repeat("cub1", c0 - c1, "cub"))
            else:
                options.append(self._repeat("cuf1", c1 - c0, "cuf"))
        return min(o for o in options if o is not None)

    def vertical(self, r0, r1):
        if r0 == r1:
            return 0
        options = [self._param("vpa", r1 - 1)]
        if r1 > r0:
            options.append(self._repeat("cud1", r1 - r0, "cud"))
        else:
            options.append(self._repeat("cuu1", r0 - r1, "cuu"))
        return min(o for o in options if o is not None)

    def move(self, start, end):
        (r0, c0), (r1, c1) = start, end
        if start == end:
            return 0
        options = [self._param("cup", r1 - 1, c1 - 1)]
        if (r1, c1) == (1, 1) and self.caps.get("home"):
            options.append(len(self.caps["home"]))
        vertical = self.vertical(r0, r1)
        horizontal = self.horizontal(c0, c1)
        # A line feed in the pending wrap would be taken as a wrap by some terminals.
        if c0 <= COLUMNS or vertical == 0 or horizontal > 0:
            options.append(vertical + horizontal)
        return min(options)


def glyph_bytes(ch):
    return len(ch.encode("utf-8"))


def _row_bytes(prices, old_row, new_row, r, cursor):
    """(bytes, cursor afterwards) to turn one row into the other, runs of changes left to right."""
    el = prices.caps.get("el")
    blank_from = len(new_row.rstrip(" ")) + 1  # the first column of the row's blank tail
    total = 0
    c = 1
    while c <= COLUMNS:
        if old_row[c - 1] == new_row[c - 1]:
            c += 1
            continue
        start = c
        while c <= COLUMNS and old_row[c - 1] != new_row[c - 1]:
            c += 1
        reach = prices.move(cursor, (r, start))
        if cursor[0] == r and cursor[1] < start:
            reach = min(reach, sum(glyph_bytes(ch) for ch in new_row[cursor[1] - 1:start - 1]))
        run = reach + sum(glyph_bytes(ch) for ch in new_row[start - 1:c - 1])
        if el and blank_from <= COLUMNS:
            # Write up to the row's last glyph and erase the rest, against the cheapest way
            # through the remaining runs.
            stop = max(start, blank_from)
            erased = reach + sum(glyph_bytes(ch) for ch in new_row[start - 1:stop - 1]) + len(el)
            rest, rest_cursor = _row_bytes_from(prices, old_row, new_row, r, (r, c), c)
            if erased < run + rest:
                return total + erased, (r, stop)
            return total + run + rest, rest_cursor
        total += run
        cursor = (r, c)
    return total, cursor


def _row_bytes_from(prices, old_row, new_row, r, cursor, column):
    """_row_bytes for the columns from `column` on only."""
    return _row_bytes(prices, old_row, old_row[:column - 1] + new_row[column - 1:], r, cursor)


def _cells_bytes(prices, old, new, cursor):
    total = 0
    for r in range(1, ROWS + 1):
        cost, cursor = _row_bytes(prices, old[r - 1], new[r - 1], r, cursor)
        total += cost
    return total, cursor


def _scroll_bands(old, new):
    """(top, bottom, up) for each band of rows that the screen scrolled by one line, and the
    same band one row taller at either end (the row that scrolled in or out may differ a
    little, as a highlighted row does)."""
    bands = set()
    for top, bottom, up in _matching_bands(old, new):
        for t in (top - 1, top):
            for b in (bottom, bottom + 1):
                if 1 <= t < b <= ROWS:
                    bands.add((t, b, up))
    return sorted(bands)


def _matching_bands(old, new):
    bands = []
    for up in (True, False):
        shift = 1 if up else -1
        r = 1
        while r <= ROWS:
            first = r
            while (r <= ROWS and 1 <= r + shift <= ROWS and new[r - 1] == old[r + shift - 1]
                   and new[r - 1] != old[r - 1]):
                r += 1
            if r - first >= 2:
                bands.append((first, r, True) if up else (first - 1, r - 1, False))
            r = max(r, first + 1)
    return bands


def _scroll(prices, old, band, cursor):
    """(bytes, screen afterwards, cursor afterwards) of scrolling one band by one line."""
    top, bottom, up = band
    rows = list(old)
    blank = " " * COLUMNS
    if up:
        rows[top - 1:bottom] = old[top:bottom] + [blank]
    else:
        rows[top - 1:bottom] = [blank] + old[top - 1:bottom - 1]
    step = prices.caps["ind"] if up else prices.caps["ri"]
    target = (bottom, 1) if up else (top, 1)
    if (top, bottom) == (1, ROWS):
        return prices.move(cursor, target) + len(step), rows, target
    # Setting the region homes the cursor; so does setting it back to the whole screen.
    cost = (prices._param("csr", top - 1, bottom - 1) + prices.move((1, 1), target) + len(step)
            + prices._param("csr", 0, ROWS - 1))
    return cost, rows, (1, 1)


def least_bytes(prices, old, new, cursor):
    """(bytes, cursor afterwards) to turn screen `old` into `new` from the given cursor."""
    best = _cells_bytes(prices, old, new, cursor)
    if prices.caps.get("csr") and prices.caps.get("ind") and prices.caps.get("ri"):
        for band in _scroll_bands(old, new):
            cost, rows, at = _scroll(prices, old, band, cursor)
            rest, end = _cells_bytes(prices, rows, new, at)
            if cost + rest < best[0]:
                best = (cost + rest, end)
    return best


class TmuxScreens:
    """A program in a private tmux server's 80x25 pane, read back screen by screen."""

    def __init__(self, argv, cwd, term="tmux-256color"):
        self.dir = tempfile.mkdtemp(prefix="murvo-bench-tmux.")
        self.socket = os.path.join(self.dir, "socket")
        script = os.path.join(self.dir, "run.sh")
        with open(script, "w") as f:
            f.write(f"cd {shlex_quote(cwd)} && export TERM={term} LANG=C.UTF-8 && exec "
                    + " ".join(shlex_quote(a) for a in argv) + "\n")
        self._tmux("-f", "/dev/null", "new-session", "-d", "-s", "b", "-x", str(COLUMNS),
                   "-y", str(ROWS), f"sh {shlex_quote(script)}")

    def _tmux(self, *args):
        env = dict(os.environ, LC_ALL="C.UTF-8")
        return subprocess.run(["tmux", "-u", "-S", self.socket, *args], env=env,
                              check=True, capture_output=True, text=True).stdout

    def screen(self):
        text = self._tmux("capture-pane", "-p", "-N", "-t", "b")
        rows = text.split("\n")[:ROWS]
        rows += [""] * (ROWS - len(rows))
        return [row.ljust(COLUMNS)[:COLUMNS] for row in rows]

    def cursor(self):
        x, y = self._tmux("display", "-p", "-t", "b", "#{cursor_x} #{cursor_y}").split()
        return int(y) + 1, int(x) + 1

    def settle(self, previous=None, contains=None, timeout=10.0):
        """The screen once it differs from `previous` (and shows `contains`) and holds still."""
        deadline = time.monotonic() + timeout
        last = None
        while time.monotonic() < deadline:
            shown = self.screen()
            ready = shown != previous and (contains is None or any(contains in r for r in shown))
            if ready and shown == last:
                return shown
            last = shown if ready else None
            time.sleep(0.05)
        raise TimeoutError("the tmux screen did not settle")

    def keys(self, *names):
        self._tmux("send-keys", "-t", "b", *names)

    def close(self):
        try:
            self._tmux("kill-server")
        except subprocess.CalledProcessError:
            pass
        shutil.rmtree(self.dir, ignore_errors=True)


def shlex_quote(text):
    import shlex
    return shlex.quote(str(text))
