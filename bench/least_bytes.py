#!/usr/bin/env python3
"""The fewest bytes a terminal program could send to turn one screen into the next.

Screens are taken from tmux, which serves as the terminal emulator: the program runs in a
detached 80x25 pane, keys go in with send-keys, and each settled screen is read back with
capture-pane. The floor between two screens is a byte string, built from what the terminal's
own terminfo entry offers and priced by its length, and only from what that entry promises:

- row by row from the top, each run of changed cells reached by the cheapest move the entry
  has (cup, home, hpa, vpa, cr, cub1/cub, cuf1/cuf, cud1/cud, cuu1/cuu), or on the same row by
  writing the unchanged cells in between again, followed by the UTF-8 bytes of its glyphs;
- erase to end of line only where the entry has `bce`: without it the erased cells take the
  terminal's own background, not the screen's black, and must be written all the same;
- with `am` and `xenl` a row written to its last column runs on into the next one (the next
  character goes to the next row's first cell), except on the bottom row of a set scroll
  region; from that pending wrap nothing but a character or an absolute move (cup, home) is
  taken;
- one band of rows scrolled by one line (csr, an absolute move, ind or ri), any band whose rows
  moved in part (a list beside a column that did not move); the region set back (csr) either at
  once or after the rest is written, with no relative move across its margins meanwhile. After
  csr the cursor's place is undefined, as terminfo says. The row that scrolls in is blank where
  the entry has `bce`, and unknown (to be written in full) where it has not.

Attributes are taken as set (every cell is grey on black) except in the first frame, which is
priced with the colour set. Each floor string can be replayed into tmux (`replay_check`) to see
that it leaves exactly the screen asked for, every cell grey on black. tmux's capture-pane
reports no colour for the cells of a row past the last one written (those that a clear, an
erase or a scroll made blank): for them the glyph, a blank, is checked, not the colour.
"""

import curses
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROWS, COLUMNS = 25, 80
UNKNOWN = None  # a cell whose glyph or colours are not the screen's


class MovePrices:
    """The entry's strings, and the cheapest move between two cells."""

    def __init__(self, term):
        self.term = term
        # curses loads one entry per process: each entry's strings are expanded in a process
        # of its own, for every value a screen of 80x25 needs.
        done = subprocess.run([sys.executable, os.path.abspath(__file__), "--expand", term],
                              check=True, capture_output=True, text=True)
        expanded = json.loads(done.stdout)
        self.bce, self.am, self.xenl = expanded.pop("flags")
        self._strings = {tuple(json.loads(key)): value.encode("latin-1") if value is not None
                         else None for key, value in expanded.items()}
        if self.am and not self.xenl:
            raise ValueError(term + ": am without xenl: the bottom-right cell is not priced here")

    def s(self, name, *args):
        """The expanded string, or None where the entry lacks it."""
        return self._strings.get((name, *args))

    def grey_on_black(self):
        return self.s("setaf", 7) + self.s("setab", 0)

    def _repeat(self, single, count, many):
        options = []
        if self.s(single):
            options.append(self.s(single) * count)
        if self.s(many):
            options.append(self.s(many, count))
        return options

    def move(self, start, end, region=None):
        """The cheapest string from cursor `start` ((row, column, pending) or None) to cell
        `end` (row, column). With a scroll region set, no relative move crosses its margins."""
        r1, c1 = end
        options = [self.s("cup", r1 - 1, c1 - 1)]
        if (r1, c1) == (1, 1) and self.s("home"):
            options.append(self.s("home"))
        if start is None or start[2]:
            return min((o for o in options if o is not None), key=len)
        r0, c0, _ = start
        if (r0, c0) == (r1, c1):
            return b""
        horizontal = [b""] if c0 == c1 else []
        if c1 != c0:
            if self.s("hpa"):
                horizontal.append(self.s("hpa", c1 - 1))
            horizontal += self._repeat("cub1", c0 - c1, "cub") if c1 < c0 else \
                self._repeat("cuf1", c1 - c0, "cuf")
        vertical = [b""] if r0 == r1 else []
        if r1 != r0:
            if self.s("vpa"):
                vertical.append(self.s("vpa", r1 - 1))
            crosses = region is not None and (
                (r0 <= region[1] < r1) or (r1 < region[0] <= r0))
            if not crosses:
                vertical += self._repeat("cud1", r1 - r0, "cud") if r1 > r0 else \
                    self._repeat("cuu1", r0 - r1, "cuu")
        for v in vertical:
            for h in horizontal:
                options.append(v + h)
        # cr, down, then right: from the line's start.
        if self.s("cr"):
            right = [b""] if c1 == 1 else self._repeat("cuf1", c1 - 1, "cuf")
            for v in vertical:
                for h in right:
                    options.append(self.s("cr") + v + h)
        return min((o for o in options if o is not None), key=len)


def encoded(text):
    return text.encode("utf-8")


class Plan:
    """The terminal as a floor string leaves it: cells, cursor, scroll region."""

    def __init__(self, cells, cursor, region=None):
        self.cells = [list(row) for row in cells]
        self.cursor = cursor  # (row, column, pending) from 1, or None
        self.region = region  # (top, bottom) while a band's region is set
        self.out = b""

    def copy(self):
        plan = Plan(self.cells, self.cursor, self.region)
        plan.out = self.out
        return plan


def _write(prices, plan, r, first, last, new_row):
    """Writes columns first..last of row r (the move to it included)."""
    plan.out += prices.move(plan.cursor, (r, first), plan.region) \
        if not _runs_on(prices, plan, r, first) else b""
    plan.out += encoded(new_row[first - 1:last])
    for c in range(first, last + 1):
        plan.cells[r - 1][c - 1] = new_row[c - 1]
    if last < COLUMNS:
        plan.cursor = (r, last + 1, False)
    else:
        plan.cursor = (r, COLUMNS, True)


def _runs_on(prices, plan, r, c):
    cur = plan.cursor
    if cur is None or not cur[2] or c != 1 or cur[0] + 1 != r:
        return False
    bottom = plan.region[1] if plan.region else ROWS
    return prices.am and prices.xenl and cur[0] < bottom


def _row(prices, plan, r, new_row):
    """The cheapest way through one row, left to right, from plan's cursor (a new plan)."""
    old = plan.cells[r - 1]
    diffs = [c for c in range(1, COLUMNS + 1) if old[c - 1] != new_row[c - 1]]
    if not diffs:
        return plan
    runs = []
    for c in diffs:
        if runs and runs[-1][1] == c - 1:
            runs[-1][1] = c
        else:
            runs.append([c, c])
    blank_from = len(new_row.rstrip(" ")) + 1
    best = None

    def keep(candidate):
        nonlocal best
        if best is None or len(candidate.out) < len(best.out):
            best = candidate

    def walk(p, i):
        """From run i on, with every run before it written."""
        if i == len(runs):
            keep(p)
            return
        first, last = runs[i]
        # Reached from the cursor on this row by writing again what lies between.
        starts = [first]
        cur = p.cursor
        if cur is not None and not cur[2] and cur[0] == r and cur[1] < first:
            starts.append(cur[1])
        if _runs_on(prices, p, r, 1) and first > 1:
            starts.append(1)
        for start in starts:
            if prices.bce and prices.s("el") and blank_from <= COLUMNS:
                # Up to the row's last glyph, and one erase for the rest.
                q = p.copy()
                stop = max(start, blank_from) - 1
                if stop >= start:
                    _write(prices, q, r, start, stop, new_row)
                else:
                    q.out += prices.move(q.cursor, (r, start), q.region)
                    q.cursor = (r, start, False)
                q.out += prices.s("el")
                for c in range(max(start, blank_from), COLUMNS + 1):
                    q.cells[r - 1][c - 1] = " "
                keep(q)
            q = p.copy()
            _write(prices, q, r, start, last, new_row)
            walk(q, i + 1)
            # The next run joined to this one by writing the cells between again.
            if i + 1 < len(runs):
                q = p.copy()
                _write(prices, q, r, start, runs[i + 1][1], new_row)
                walk(q, i + 2)

    walk(plan.copy(), 0)
    return best


def _cells(prices, plan, new, skip=None):
    for r in range(1, ROWS + 1):
        if r != skip:
            plan = _row(prices, plan, r, new[r - 1])
    return plan


def _gain(old, new, r, shift):
    """Cells of row r that a move of the row r+shift into its place makes right, less those
    right already."""
    src = old[r + shift - 1]
    return sum((src[c] == new[r - 1][c]) - (old[r - 1][c] == new[r - 1][c])
               for c in range(COLUMNS))


def scroll_bands(old, new):
    """(top, bottom, up) of the bands worth trying: each run of rows that a move by one line
    makes better, one row more or less at either end, and runs joined."""
    bands = set()
    for up in (True, False):
        shift = 1 if up else -1
        rows = range(1, ROWS) if up else range(2, ROWS + 1)
        runs = []
        for r in rows:
            if _gain(old, new, r, shift) > 0:
                if runs and runs[-1][1] == r - 1:
                    runs[-1][1] = r
                else:
                    runs.append([r, r])
        for i, (first, _) in enumerate(runs):
            for _, last in runs[i:]:
                for t in (first - 1, first, first + 1):
                    for b in (last - 1, last, last + 1):
                        top, bottom = (t, b + 1) if up else (t - 1, b)
                        if 1 <= top < bottom <= ROWS:
                            bands.add((top, bottom, up))
    return sorted(bands)


def _scroll(prices, plan, band, new, hold):
    top, bottom, up = band
    p = plan.copy()
    target = (bottom, 1) if up else (top, 1)
    p.out += prices.s("csr", top - 1, bottom - 1)
    p.out += prices.move(None, target)
    p.out += prices.s("ind") if up else prices.s("ri")
    incoming = [" "] * COLUMNS if prices.bce else [UNKNOWN] * COLUMNS
    if up:
        p.cells[top - 1:bottom] = [list(row) for row in p.cells[top:bottom]] + [incoming]
    else:
        p.cells[top - 1:bottom] = [incoming] + [list(row) for row in p.cells[top - 1:bottom - 1]]
    p.cursor = (target[0], 1, False)
    p.region = (top, bottom)
    if not hold:
        p.out += prices.s("csr", 0, ROWS - 1)
        p.cursor = None
        p.region = None
        return _cells(prices, p, new)
    # The row that came in first, from where the scroll left the cursor.
    p = _row(prices, p, target[0], new[target[0] - 1])
    p = _cells(prices, p, new, skip=target[0])
    p.out += prices.s("csr", 0, ROWS - 1)
    p.cursor = None
    p.region = None
    return p


def least_string(prices, old, new, cursor):
    """(floor string, cursor afterwards) to turn screen `old` into `new`; cursor (row,
    column) from 1 or None. Cells of `old` that are None are unknown."""
    start = Plan(old, None if cursor is None else (cursor[0], cursor[1], False))
    best = _cells(prices, start, new)
    if prices.s("csr") and prices.s("ind") and prices.s("ri"):
        for band in scroll_bands(old, new):
            for hold in (True, False):
                tried = _scroll(prices, start, band, new, hold)
                if len(tried.out) < len(best.out):
                    best = tried
    at = None if best.cursor is None or best.cursor[2] else best.cursor[:2]
    return best.out, at


def first_frame_string(prices, new):
    """The least string that draws `new` on a window of unknown content: the colours set,
    then with bce a clear that paints every cell black, or without it every cell written."""
    unknown = [[UNKNOWN] * COLUMNS for _ in range(ROWS)]
    colours = prices.grey_on_black()
    options = [colours + least_string(prices, unknown, new, None)[0]]
    if prices.bce and prices.s("clear"):
        blank = [" " * COLUMNS] * ROWS
        options.append(colours + prices.s("clear") + least_string(prices, blank, new, (1, 1))[0])
    return min(options, key=len)


SGR = re.compile(r"\x1b\[([0-9;]*)m")


def cells_with_colours(captured):
    """capture-pane -p -e -N text as rows of (glyph, grey on black: a blank on black)."""
    rows = []
    fg, bg = None, None
    for line in captured.split("\n")[:ROWS]:
        row = []
        at = 0
        while at < len(line):
            m = SGR.match(line, at)
            if m:
                params = [int(x) if x else 0 for x in m.group(1).split(";")] or [0]
                for value in params:
                    if value == 0:
                        fg, bg = None, None
                    elif 30 <= value <= 37:
                        fg = value - 30
                    elif value == 39:
                        fg = None
                    elif 40 <= value <= 47:
                        bg = value - 40
                    elif value == 49:
                        bg = None
                at = m.end()
                continue
            # A blank shows its background only.
            row.append((line[at], bg == 0 and (fg == 7 or line[at] == " ")))
            at += 1
        # Past the last cell written capture-pane tells nothing of the colours.
        rows.append((row + [(" ", None)] * COLUMNS)[:COLUMNS])
    return rows


def _same(shown, wanted):
    return shown[0] == wanted[0] and shown[1] in (wanted[1], None)


def replay_check(prices, old, new, cursor, string):
    """Replays `string` into a tmux pane that shows `old` (None cells as '?' in the
    terminal's own colours) with the cursor at `cursor`, and tells what differs from `new`
    drawn grey on black: an empty list when the floor string is true."""
    work = tempfile.mkdtemp(prefix="murvo-floor.")
    try:
        paint = b"\x1b[H\x1b[2J"
        for r, row in enumerate(old, 1):
            for c, cell in enumerate(row, 1):
                paint += b"\x1b[%d;%dH" % (r, c)
                paint += b"\x1b[39;49m?" if cell is None else b"\x1b[37;40m" + encoded(cell)
        paint += b"\x1b[37;40m"
        if cursor is not None:
            paint += b"\x1b[%d;%dH" % cursor
        with open(os.path.join(work, "bytes"), "wb") as f:
            f.write(paint + string)
        socket = os.path.join(work, "socket")
        script = (f"stty raw -echo; cat {shlex_quote(os.path.join(work, 'bytes'))}; "
                  "exec sleep 30")
        env = dict(os.environ, LC_ALL="C.UTF-8")
        tmux = ["tmux", "-u", "-S", socket]
        subprocess.run(tmux + ["-f", "/dev/null", "new-session", "-d", "-x", str(COLUMNS), "-y",
                               str(ROWS), script], env=env, check=True)
        try:
            wanted = [[(ch, True) for ch in row] for row in new]
            deadline = time.monotonic() + 5
            while True:
                shown = cells_with_colours(subprocess.run(
                    tmux + ["capture-pane", "-p", "-e", "-N"], env=env, check=True,
                    capture_output=True, text=True).stdout)
                if all(_same(a, b) for x, y in zip(shown, wanted) for a, b in zip(x, y)) \
                        or time.monotonic() > deadline:
                    break
                time.sleep(0.05)
        finally:
            subprocess.run(tmux + ["kill-server"], env=env, capture_output=True)
        return [(r + 1, c + 1, shown[r][c], wanted[r][c]) for r in range(ROWS)
                for c in range(COLUMNS) if not _same(shown[r][c], wanted[r][c])][:5]
    finally:
        shutil.rmtree(work, ignore_errors=True)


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


def _expand(term):
    """Prints the entry's strings for MovePrices, as JSON."""
    fd = os.open(os.devnull, os.O_WRONLY)
    try:
        curses.setupterm(term, fd)
    finally:
        os.close(fd)
    out = {"flags": [curses.tigetflag(name) > 0 for name in ("bce", "am", "xenl")]}

    def put(name, *args):
        cap = curses.tigetstr(name)
        value = (curses.tparm(cap, *args) if args else cap) if cap else None
        out[json.dumps([name, *args])] = value.decode("latin-1") if value is not None else None

    # Every name by itself too: whether the entry has it.
    for name in ("home", "cr", "cub1", "cuf1", "cud1", "cuu1", "el", "ind", "ri", "clear", "cup",
                 "hpa", "vpa", "cub", "cuf", "cud", "cuu", "csr", "setaf", "setab"):
        put(name)
    for r in range(ROWS):
        for c in range(COLUMNS):
            put("cup", r, c)
    for n in range(COLUMNS + 1):
        for name in ("hpa", "vpa", "cub", "cuf", "cud", "cuu"):
            put(name, n)
    for top in range(ROWS):
        for bottom in range(ROWS):
            put("csr", top, bottom)
    put("setaf", 7)
    put("setab", 0)
    print(json.dumps(out))


if __name__ == "__main__" and sys.argv[1:2] == ["--expand"]:
    _expand(sys.argv[2])
