#!/usr/bin/env python3
"""Runs a command in a pseudo-terminal of a fixed size and records every byte it writes.

A session is a small state machine driven from the caller:

    session = PtySession(["build-bench/murvoed"], cwd=game_dir)
    session.start()
    drawn = session.settle(marker=b"Programmed by")   # the first frame, fully drawn
    session.send(b"\x1bOB")                          # Down, as tmux sends it
    frame = session.settle()
    session.send(b"\x1b")
    status, rusage = session.finish()

"Fully drawn" means: the marker (when given) has arrived and then the program has written
nothing for `quiet` seconds. The frame's time is the arrival of its last byte, not the end of
the quiet spell, so the quiet spell adds nothing to the figures; it only has to be longer
than any pause a program makes inside one frame.

The clock starts in the child, just before execve, and is sent to the parent through a pipe
that the exec closes: the figures are exec-to-last-byte, without the cost of Python's fork.

Run as a script it records one session and prints the bytes of each step:

    bench/pty_record.py --key 'Down' --key 'Esc' -- build-bench/murvoed
"""

import argparse
import fcntl
import os
import select
import signal
import struct
import sys
import termios
import time

# The bytes tmux sends for the keys a session needs (keypad mode on, as both programs set).
KEYS = {
    "Up": b"\x1bOA",
    "Down": b"\x1bOB",
    "Right": b"\x1bOC",
    "Left": b"\x1bOD",
    "Enter": b"\r",
    "Esc": b"\x1b",
}


class Chunk:
    __slots__ = ("time_ns", "data")

    def __init__(self, time_ns, data):
        self.time_ns = time_ns
        self.data = data


class Frame:
    """What the program wrote between two points of the session."""

    def __init__(self, chunks, started_ns):
        self.chunks = chunks
        self.started_ns = started_ns

    @property
    def data(self):
        return b"".join(c.data for c in self.chunks)

    @property
    def size(self):
        return sum(len(c.data) for c in self.chunks)

    @property
    def last_byte_ns(self):
        return self.chunks[-1].time_ns if self.chunks else self.started_ns

    @property
    def writes(self):
        return len(self.chunks)


class PtySession:
    def __init__(self, argv, cwd=None, env=None, rows=25, columns=80, term="tmux-256color",
                 launcher=None):
        self.argv = list(argv)
        # bench/exec_clock, when given, stamps the clock and execs the program in place of
        # this process's forked child (see exec_clock.c).
        self.launcher = launcher
        self.cwd = cwd
        self.env = dict(os.environ if env is None else env)
        self.env["TERM"] = term
        self.env.setdefault("LANG", "C.UTF-8")
        self.env.pop("LC_ALL", None)
        self.rows = rows
        self.columns = columns
        self.pid = None
        self.master = None
        self.exec_ns = None
        self.chunks = []
        self._taken = 0
        self.eof = False

    def start(self):
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", self.rows, self.columns, 0, 0))
        clock_read, clock_write = os.pipe()
        pid = os.fork()
        if pid == 0:
            try:
                os.close(master)
                os.close(clock_read)
                os.setsid()
                fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
                for fd in (0, 1, 2):
                    os.dup2(slave, fd)
                if slave > 2:
                    os.close(slave)
                if self.cwd:
                    os.chdir(self.cwd)
                if self.launcher:
                    # exec_clock writes the stamp and closes the pipe before its own exec.
                    os.set_inheritable(clock_write, True)
                    argv = [self.launcher, str(clock_write), *self.argv]
                    os.execvpe(argv[0], argv, self.env)
                os.set_inheritable(clock_write, False)
                os.write(clock_write, struct.pack("q", time.monotonic_ns()))
                os.execvpe(self.argv[0], self.argv, self.env)
            finally:
                os._exit(127)
        os.close(slave)
        os.close(clock_write)
        stamp = b""
        while len(stamp) < 8:
            got = os.read(clock_read, 8 - len(stamp))
            if not got:
                break
            stamp += got
        os.close(clock_read)
        self.exec_ns = struct.unpack("q", stamp)[0] if len(stamp) == 8 else time.monotonic_ns()
        self.pid = pid
        self.master = master
        return self

    def _read_available(self, timeout):
        """Waits at most `timeout` seconds for output; True when some arrived."""
        if self.eof:
            return False
        ready, _, _ = select.select([self.master], [], [], max(timeout, 0))
        if not ready:
            return False
        try:
            data = os.read(self.master, 65536)
        except OSError:  # EIO: every holder of the terminal's other side has gone
            data = b""
        now = time.monotonic_ns()
        if not data:
            self.eof = True
            return False
        self.chunks.append(Chunk(now, data))
        return True

    def settle(self, marker=None, quiet=0.15, timeout=20.0):
        """Reads until the marker has arrived and output has stopped for `quiet` seconds.

        Returns the Frame of everything written since the previous settle (or the start)."""
        started = time.monotonic_ns()
        begin = self._taken
        deadline = time.monotonic() + timeout
        seen = marker is None
        while True:
            if not seen:
                seen = marker in b"".join(c.data for c in self.chunks[begin:])
            if time.monotonic() > deadline:
                raise TimeoutError(f"{self.argv[0]}: no settled output (marker {marker!r})")
            if self._read_available(quiet if seen else 0.05):
                continue
            if self.eof or seen:
                break
        self._taken = len(self.chunks)
        return Frame(self.chunks[begin:self._taken], started)

    def send(self, data):
        os.write(self.master, data)

    def finish(self, timeout=10.0):
        """Reads what is left until the program ends; returns (wait status, rusage)."""
        deadline = time.monotonic() + timeout
        while True:
            done, status, rusage = os.wait4(self.pid, os.WNOHANG)
            if done == self.pid:
                while self._read_available(0):
                    pass
                break
            if time.monotonic() > deadline:
                os.kill(self.pid, signal.SIGKILL)
                _, status, rusage = os.wait4(self.pid, 0)
                break
            self._read_available(0.01)
        os.close(self.master)
        self.master = None
        return status, rusage

    def kill(self):
        if self.pid is not None and self.master is not None:
            try:
                os.kill(self.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            return self.finish()
        return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--key", action="append", default=[],
                        help="a key to send after the previous frame settled: " +
                        ", ".join(KEYS) + ", or text:STRING")
    parser.add_argument("--marker", help="text the first frame must contain")
    parser.add_argument("--dump", help="write every recorded byte to this file")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no command given")
    session = PtySession(command).start()
    first = session.settle(marker=args.marker.encode() if args.marker else None)
    print(f"first frame: {first.size} bytes in {first.writes} writes, last byte "
          f"{(first.last_byte_ns - session.exec_ns) / 1e6:.2f} ms after exec")
    for key in args.key:
        session.send(key[5:].encode() if key.startswith("text:") else KEYS[key])
        frame = session.settle()
        print(f"{key}: {frame.size} bytes in {frame.writes} writes")
    status, rusage = session.finish()
    print(f"exit status {os.waitstatus_to_exitcode(status)}, max RSS {rusage.ru_maxrss} KiB")
    if args.dump:
        with open(args.dump, "wb") as out:
            out.write(b"".join(c.data for c in session.chunks))


if __name__ == "__main__":
    main()
