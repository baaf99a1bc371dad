"""A terminal that nobody here wrote, for the end-to-end tests: pyte runs PROGRAM in a
pseudo-terminal of 80x25 and shows its screen as plain text on this process's own terminal
(a tmux pane, so that the harness reads it as usual). After each piece of output it writes
CELLS: one line a row, one character a cell, "." for light grey on black and nothing else
set, "X" for any other colours or attributes. pyte erases in the current background but
fills a scrolled-in line with its own, as kitty does under xterm's description.

Usage: /usr/bin/python3 pyte_host.py CELLS PROGRAM [ARGS...]
The exit status is the program's (128 + n for signal n)."""
import os
import pty
import select
import struct
import sys
import termios
import tty
import fcntl

import pyte

ROWS, COLUMNS = 25, 80


class KittyLikeScreen(pyte.Screen):
    """pyte's clear leaves the cells it never wrote in its own background; xterm's
    description promises, and kitty does, that they take the current one."""

    def erase_in_display(self, how=0, *args, **kwargs):
        super().erase_in_display(how, *args, **kwargs)
        if how == 2:
            for y in range(self.lines):
                for x in range(self.columns):
                    self.buffer[y][x] = self.cursor.attrs


def cells_of(screen):
    rows = []
    for y in range(ROWS):
        line = screen.buffer[y]
        row = ""
        for x in range(COLUMNS):
            c = line[x]
            plain = (c.fg == "white" and c.bg == "black" and not c.bold and not c.reverse
                     and not c.underscore and not c.italics)
            row += "." if plain else "X"
        rows.append(row)
    return "\n".join(rows) + "\n"


def main():
    cells_path, argv = sys.argv[1], sys.argv[2:]
    pid, master = pty.fork()
    if pid == 0:
        os.execvp(argv[0], argv)
    fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
    screen = KittyLikeScreen(COLUMNS, ROWS)
    stream = pyte.ByteStream(screen)
    saved = termios.tcgetattr(0) if os.isatty(0) else None
    if saved:
        tty.setraw(0)
    try:
        while True:
            ready, _, _ = select.select([master, 0], [], [])
            if 0 in ready:
                data = os.read(0, 1024)
                if data:
                    os.write(master, data)
            if master in ready:
                try:
                    data = os.read(master, 65536)
                except OSError:
                    break
                if not data:
                    break
                stream.feed(data)
                shown = "".join(f"\033[{y + 1};1H{screen.display[y].rstrip()}\033[K"
                                for y in range(ROWS))
                os.write(1, ("\033[?25l" + shown).encode())
                with open(cells_path + ".tmp", "w") as f:
                    f.write(cells_of(screen))
                os.replace(cells_path + ".tmp", cells_path)
    finally:
        if saved:
            termios.tcsetattr(0, termios.TCSADRAIN, saved)
        os.write(1, b"\033[?25h\033[H\033[2J")
    _, status = os.waitpid(pid, 0)
    sys.exit(os.WEXITSTATUS(status) if os.WIFEXITED(status) else 128 + os.WTERMSIG(status))


main()
