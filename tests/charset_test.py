"""The program in a locale whose character set is not UTF-8, as in an 8-bit xterm.

Usage: charset_test.py MURVOED KEY_ECHO TERM

The program runs in a pseudo-terminal under LANG=en_US.ISO-8859-1 (generated here with
localedef, found through LOCPATH), and its own bytes are fed to pyte, an emulator that reads
them as an 8-bit terminal does: bytes 0x80-0x9F are C1 controls, the others Latin-1, with the
DEC line-drawing set. Checked:
- the main menu and a weapon list whose names hold lines, letters and signs of code page 437
  look right cell by cell: Latin-1 where it has the glyph, the terminal's line drawing, the
  ASCII stand-in; no byte 0x80-0x9F is ever sent, the pointer is the Latin-1 byte 0xBB;
- typed Latin-1 letters arrive as the code page 437 bytes (e-acute is 130), one that code page
  437 lacks is dropped alone;
- a locale whose character set the C library cannot convert to is refused before anything is
  written: one line on standard error, status 1, no file created;
- after the end the terminal's modes are as they were and its character set is the normal one.
"""

import fcntl
import gzip
import os
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

import pyte

TIMEOUT = 10
LATIN1_LOCALE = "en_US.ISO-8859-1"
UNKNOWN_LOCALE = "xx_XX"  # Latin-1 under a character set name the C library has no converter for
UNKNOWN_SET = "MURVO-UNKNOWN"

# What tmux sends for the keys (keypad mode on).
DOWN = b"\x1bOB"
ENTER = b"\r"
ESC = b"\x1b"


RUNNING = set()  # the pids of programs started and not yet ended


def fail(message, screen=None):
    for pid in RUNNING:
        os.kill(pid, signal.SIGKILL)
    print(f"FAIL: {message}", file=sys.stderr)
    if screen is not None:
        print("---- screen ----", file=sys.stderr)
        for row in screen.display:
            print(row.rstrip(), file=sys.stderr)
        print("----", file=sys.stderr)
    sys.exit(1)


def make_locales(directory):
    subprocess.run(["localedef", "-c", "-i", "en_US", "-f", "ISO-8859-1",
                    os.path.join(directory, LATIN1_LOCALE)], check=True, stdout=subprocess.DEVNULL)
    with gzip.open("/usr/share/i18n/charmaps/ISO-8859-1.gz", "rt", encoding="ascii") as source:
        lines = [line for line in source if not line.startswith("% alias")]
    charmap = os.path.join(directory, "unknown.charmap")
    with open(charmap, "w", encoding="ascii") as target:
        for line in lines:
            target.write(f"<code_set_name> {UNKNOWN_SET}\n"
                         if line.startswith("<code_set_name>") else line)
    subprocess.run(["localedef", "-c", "-i", "en_US", "-f", charmap,
                    os.path.join(directory, UNKNOWN_LOCALE)], check=True, stdout=subprocess.DEVNULL)


class Session:
    """A program in a pseudo-terminal of 80x25, its bytes recorded and shown by pyte."""

    def __init__(self, argv, cwd, term, locales, lang, errors=None):
        self.output = b""
        self.screen = pyte.Screen(80, 25)
        self.stream = pyte.ByteStream(self.screen)
        self.stream.use_utf8 = False  # an 8-bit terminal
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.master = master
        self.slave = slave  # kept open, so that the modes can be read after the end
        self.modes_before = termios.tcgetattr(slave)
        env = {k: v for k, v in os.environ.items() if not k.startswith("LC_")}
        env.update(TERM=term, LANG=lang, LOCPATH=locales)
        env.pop("LANGUAGE", None)
        self.pid = os.fork()
        if self.pid == 0:
            try:
                os.close(master)
                os.setsid()
                fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
                os.dup2(slave, 0)
                os.dup2(slave, 1)
                if errors is None:
                    os.dup2(slave, 2)
                else:
                    os.dup2(os.open(errors, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644), 2)
                os.chdir(cwd)
                os.execve(argv[0], argv, env)
            finally:
                os._exit(127)
        RUNNING.add(self.pid)
        self.status = None

    def read(self, wait):
        ready, _, _ = select.select([self.master], [], [], wait)
        if not ready:
            return
        try:
            data = os.read(self.master, 65536)
        except OSError:
            return
        self.output += data
        self.stream.feed(data)

    def send(self, data):
        os.write(self.master, data)

    def row(self, number):
        return self.screen.display[number - 1].rstrip()

    def wait_row(self, number, text):
        deadline = time.monotonic() + TIMEOUT
        while self.row(number) != text:
            if time.monotonic() > deadline:
                fail(f"row {number} is {self.row(number)!r}, expected {text!r}", self.screen)
            self.read(0.05)

    def wait_exit(self, status):
        deadline = time.monotonic() + TIMEOUT
        while self.status is None:
            pid, raw = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                RUNNING.discard(pid)
                self.status = os.waitstatus_to_exitcode(raw)
            elif time.monotonic() > deadline:
                os.kill(self.pid, signal.SIGKILL)
                fail("the program did not end", self.screen)
            self.read(0.05)
        self.read(0.1)
        if self.status != status:
            fail(f"exit status {self.status}, expected {status}", self.screen)

    def expect_terminal_as_found(self):
        if termios.tcgetattr(self.slave) != self.modes_before:
            fail("the terminal's modes were not restored")
        if b"\x1b[?1049h" in self.output or b"\x1b[?47h" in self.output:
            fail("the alternate screen was used")
        if self.screen.charset != 0 or self.screen.g0_charset != pyte.charsets.LAT1_MAP:
            fail("the terminal is left in the line-drawing character set")

    def expect_no_c1(self):
        c1 = sorted({byte for byte in self.output if 0x80 <= byte <= 0x9F})
        if c1:
            fail(f"C1 control bytes were sent: {[hex(b) for b in c1]}", self.screen)

    def close(self):
        os.close(self.master)
        os.close(self.slave)


def make_game(directory, name):
    # One field (the count byte is one more than the entries); the weapon list shows the
    # name records, 14 bytes each from 112234, a length byte and the name.
    with open(os.path.join(directory, "murvoed.cfg"), "wb") as cfg:
        cfg.write(b"MURVOED CFG\x02" + b"\x04AMMO" + (1000).to_bytes(4, "little") + b"\x01")
    exe = bytearray(112806)
    for weapon in range(1, 41):
        text = name if weapon == 1 else b"GUN%02d" % weapon
        record = 14 * weapon + 112233 - 1
        exe[record:record + 1 + len(text)] = bytes([len(text)]) + text
    with open(os.path.join(directory, "murvo.exe"), "wb") as game:
        game.write(exe)


# Lines, Latin-1 letters and signs, and glyphs that neither has.
NAME = bytes([0xDA, 0xC4, 0xBF, 0x82, 0xAF, 0xE0, 0xB3, 0xCD, 0xDB, 0x9C, 0xF8])
# As the terminal shows it: the double line drawn single, alpha and the block as their
# stand-ins.
SHOWN_NAME = "┌─┐é»a│─#£°"


def check_screens(murvoed, term, locales, work):
    game = os.path.join(work, "game")
    os.mkdir(game)
    make_game(game, NAME)
    session = Session([murvoed], game, term, locales, LATIN1_LOCALE)
    session.wait_row(1, "  MurvoEd 2.05")
    session.wait_row(3, "» Change amount of blood")
    # In UTF-8 the pointer is 0xC2 0xBB, which an 8-bit terminal shows as two characters.
    if b"\xbb" not in session.output or b"\xc2\xbb" in session.output:
        fail("the pointer is not the Latin-1 byte 0xBB alone", session.screen)
    session.send(DOWN)
    session.send(ENTER)
    session.wait_row(1, "  WEAPONS:")
    session.wait_row(3, "» " + SHOWN_NAME)
    session.wait_row(4, "  GUN02")
    session.send(ESC)
    session.wait_row(23, "Do you want to apply these changes to Murvo? (y/n)")
    session.send(b"n" + ENTER)
    session.wait_row(1, "  MurvoEd 2.05")
    session.send(ESC)
    session.wait_exit(0)
    session.expect_no_c1()
    session.expect_terminal_as_found()
    session.close()
    print(f"PASS: screens in ISO-8859-1 ({term})")


def check_keys(key_echo, term, locales, work):
    session = Session([key_echo], work, term, locales, LATIN1_LOCALE)
    session.wait_row(1, "ready")
    # Each typed byte stands alone: e-acute, then a key right behind it, the pound sign, and
    # the currency sign that code page 437 lacks, dropped without the key after it.
    for typed, shown in ((b"\xe9", "1: 130"), (b"x", "2: 120"), (b"\xa3", "3: 156"),
                         (b"\xa4y", "4: 121"), (b"\xfc\xc9", "6: 144")):
        session.send(typed)
        session.wait_row(1, shown)
    session.send(b"\x18")
    session.wait_exit(0)
    session.expect_no_c1()
    session.expect_terminal_as_found()
    session.close()
    print(f"PASS: keys in ISO-8859-1 ({term})")


def check_refused(murvoed, term, locales, work):
    game = os.path.join(work, "refused")
    os.mkdir(game)
    errors = os.path.join(work, "errors")
    session = Session([murvoed], game, term, locales, UNKNOWN_LOCALE, errors=errors)
    session.wait_exit(1)
    with open(errors, encoding="latin-1") as text:
        lines = text.read().splitlines()
    if len(lines) != 1 or UNKNOWN_SET not in lines[0] or "C.UTF-8" not in lines[0]:
        fail(f"standard error is not one line naming the set and a locale to use: {lines}")
    if session.output:
        fail(f"the terminal was written to: {session.output[:80]!r}")
    if os.listdir(game):
        fail(f"files were created: {os.listdir(game)}")
    session.expect_terminal_as_found()
    session.close()
    print(f"PASS: a character set that cannot be converted to is refused ({term})")


def main():
    murvoed, key_echo, term = sys.argv[1:4]
    if shutil.which("localedef") is None or not os.path.exists("/usr/share/i18n/locales/en_US"):
        fail("localedef or the locale sources are missing (Debian packages libc-bin and "
             "locales, which tools/prereqs.sh installs)")
    work = tempfile.mkdtemp(prefix="murvo-charset.")
    try:
        locales = os.path.join(work, "locales")
        os.mkdir(locales)
        make_locales(locales)
        check_screens(os.path.realpath(murvoed), term, locales, work)
        check_keys(os.path.realpath(key_echo), term, locales, work)
        check_refused(os.path.realpath(murvoed), term, locales, work)
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
