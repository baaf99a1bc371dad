#!/usr/bin/env python3
"""Measures the program against its references, side by side in one run, and prints a table.

    bench/run_bench.py [--build build-bench] [--only PART]... [--reps 41] [--keys 40]

Every figure is measured here and now; each comparison's two sides are taken in the same run,
interleaved where the measurement is a time. Whole-program figures come from bench/pty_record.py
(an 80x25 pty, TERM=tmux-256color), with strace for the program's own system calls and
callgrind for its instructions; the references (dialog, whiptail, and the programs of
bench/*.c) draw the same first screen. In-process figures come from the Google Benchmark binary
load_table_bench. Each part is one method of Bench, listed in main().
"""

import argparse
import collections
import json
import os
import platform
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import least_bytes  # noqa: E402
import make_game_files  # noqa: E402
from pty_record import KEYS, PtySession  # noqa: E402

DIALOG_MENU = ["dialog", "--menu", "MurvoEd 2.05", "0", "0", "4",
               "1", "Change amount of blood", "2", "Edit weapons", "3", "Change palettte",
               "4", "Exit"]
MENU_MARK = b"Programmed by"
WEAPONS_MARK = b"WEAPONS:"
DIALOG_MARK = b"Cancel"
WHIPTAIL_MENU = ["whiptail", "--menu", "MurvoEd 2.05", "15", "50", "4",
                 "1", "Change amount of blood", "2", "Edit weapons", "3", "Change palettte",
                 "4", "Exit"]
WHIPTAIL_MARK = b"Cancel"
# The walk through the program's screens for the per-frame figures: (key, counted as, text
# the screen shows once it is there). Keys counted as None only lead to the next screen.
MURVOED_WALK = [("Down", "main-menu Down", None), ("Enter", None, WEAPONS_MARK),
                ("Down", "weapon-list Down", None), ("Enter", None, b"OPTIONS:"),
                ("Down", "option-list Down", None),
                ("Enter", "number prompt opens, cursor shown", b"New ("),
                (b"7", "typed character", None)]


def log(text):
    print(text, file=sys.stderr, flush=True)


def _instruction_total(callgrind_out):
    """The instruction count of a callgrind output file."""
    with open(callgrind_out) as f:
        for line in f:
            if line.startswith("summary:") or line.startswith("totals:"):
                return int(line.split()[1])
    raise RuntimeError("no instruction count in " + callgrind_out)


STRACE_LINE = re.compile(r"^(\d+)\s+(\d+\.\d+)\s+(\w+)\((\d+)?(<([^>]*)>)?")
STRACE_STRING = re.compile(r', "((?:[^"\\]|\\.)*)"')
STRACE_ESCAPES = {"n": 10, "r": 13, "t": 9, "v": 11, "f": 12, '"': 34, "\\": 92}


def strace_bytes(text):
    """The bytes of a string argument as strace prints it (octal and letter escapes)."""
    out = bytearray()
    i = 0
    while i < len(text):
        c = text[i]
        if c != "\\":
            out += c.encode("utf-8", "replace")
            i += 1
            continue
        nxt = text[i + 1]
        if nxt in STRACE_ESCAPES:
            out.append(STRACE_ESCAPES[nxt])
            i += 2
        elif nxt == "x":
            out.append(int(text[i + 2:i + 4], 16))
            i += 4
        else:
            digits = re.match(r"[0-7]{1,3}", text[i + 1:]).group(0)
            out.append(int(digits, 8))
            i += 1 + len(digits)
    return bytes(out)


def strace_calls(path):
    """(time, name, fd path, first bytes of a write's data) of every system call in a
    `strace -f -ttt -y -s N` log, by its start."""
    calls = []
    with open(path, errors="replace") as f:
        for line in f:
            m = STRACE_LINE.match(line)
            if m:  # "<... resumed>" lines finish a call already counted, and do not match
                data = b""
                if m.group(3) == "write":
                    d = STRACE_STRING.search(line, m.end())
                    data = strace_bytes(d.group(1)) if d else b""
                calls.append((float(m.group(2)), m.group(3), m.group(6) or "", data))
    return calls


# Escape sequences and control bytes: what remains of a write without them is text it shows.
CONTROLS = re.compile(rb"\x1b\[[0-9;?]*[ -/]*[@-~]|\x1b[()][0-9A-Za-z]|\x1b[=>78DEHMc]|[\x00-\x1f]")


def terminal_writes(calls, start, end):
    """The program's write calls on the terminal in [start, end): their count, and how many
    of them were only a bell, or only modes (no text shown) before the first that shows text."""
    writes = [data for t, name, path, data in calls
              if start <= t < end and name in ("write", "writev") and path.startswith("/dev/")
              and path != "/dev/null"]
    bells = sum(1 for data in writes if data == b"\a")
    carried_bells = sum(1 for data in writes if b"\a" in data and data != b"\a")
    modes = 0
    for data in writes:
        if CONTROLS.sub(b"", data) or data == b"\a":
            break
        modes += 1
    return {"writes": len(writes), "bells": bells, "carried_bells": carried_bells,
            "modes": modes}


class Bench:
    def __init__(self, args):
        self.args = args
        self.build = os.path.abspath(args.build)
        self.murvoed = os.path.join(self.build, "murvoed")
        self.bench_bin = os.path.join(self.build, "bench", "load_table_bench")
        self.bench_dir = os.path.join(self.build, "bench")
        self.tool = os.path.join(self.build, "murvoed-tool")
        self.work = tempfile.mkdtemp(prefix="murvo-bench.")
        self.rows = []
        self.stages = []
        self._references = None
        self.load_at_start = os.getloadavg()

    def game_dir(self, name):
        path = os.path.join(self.work, name)
        shutil.rmtree(path, ignore_errors=True)
        make_game_files.write(path)
        return path

    def row(self, what, ours, reference, ratio, target, met, note=""):
        self.rows.append((what, ours, reference, ratio, target, met, note))

    # ---- the references that draw MurvoEd's own first screen -----------------------------
    def references(self):
        """Records MurvoEd's first frame (bytes) and screen (text) once, for the references
        that reproduce it: {name: (argv, marker)} of every program measured from exec."""
        if self._references is None:
            game = self.game_dir("reference")
            session = PtySession([self.murvoed], cwd=game).start()
            frame = session.settle(marker=MENU_MARK).data
            session.kill()
            frame_file = os.path.join(self.work, "first_frame.bin")
            with open(frame_file, "wb") as f:
                f.write(frame)
            screens = least_bytes.TmuxScreens([self.murvoed], game)
            try:
                shown = screens.settle(contains=MENU_MARK.decode())
            finally:
                screens.close()
            screen_file = os.path.join(self.work, "first_screen.txt")
            with open(screen_file, "w") as f:
                f.write("\n".join(row.rstrip() for row in shown) + "\n")
            b = self.bench_dir
            self._references = {
                "MurvoEd": ([self.murvoed], MENU_MARK),
                "MurvoEd, shared libraries": ([os.path.join(b, "murvoed_shared")], MENU_MARK),
                "dialog --menu": (DIALOG_MENU, DIALOG_MARK),
                "whiptail --menu": (WHIPTAIL_MENU, WHIPTAIL_MARK),
                "plain ncursesw": ([os.path.join(b, "plain_curses"), screen_file], MENU_MARK),
                "one write, static (the limit)": ([os.path.join(b, "one_write_frame"),
                                                   frame_file], MENU_MARK),
                "one write, shared libraries": ([os.path.join(b, "one_write_frame_shared"),
                                                 frame_file], MENU_MARK),
                "set-up, then one write": ([os.path.join(b, "setup_then_write"), frame_file],
                                           MENU_MARK),
            }
        return self._references

    # ---- start-up -------------------------------------------------------------------------
    def startup(self):
        reps = self.args.reps
        game = self.game_dir("startup")
        programs = self.references()
        first = {name: [] for name in programs}
        last = {name: [] for name in programs}
        sizes = {}
        names = list(programs)
        launcher = os.path.join(self.bench_dir, "exec_clock")
        for i in range(reps):
            # Each round in another order, so that no program always follows the same one.
            order = names[i % len(names):] + names[:i % len(names)]
            for name in order:
                argv, mark = programs[name]
                session = PtySession(argv, cwd=game, launcher=launcher).start()
                frame = session.settle(marker=mark, quiet=0.1)
                if not frame.chunks:
                    raise RuntimeError(f"{argv[0]} drew nothing (exit status {session.kill()})")
                first[name].append((frame.chunks[0].time_ns - session.exec_ns) / 1e6)
                last[name].append((frame.last_byte_ns - session.exec_ns) / 1e6)
                sizes[name] = frame.size
                session.kill()
        med = {name: (statistics.median(first[name]), statistics.median(last[name]))
               for name in programs}
        limit = med["one write, static (the limit)"][1]
        self.stages = [(name, med[name][0], med[name][1], med[name][1] / limit, sizes[name])
                       for name in programs]
        self.stage_reps = reps
        last = {name: m[1] for name, m in med.items()}
        ours_first = med["MurvoEd"][0]
        self.stage_rows = [
            ("exec of a static program, one write (the limit)", limit, "the limit"),
            ("loading the shared libraries", last["one write, shared libraries"] - limit,
             "one write, shared libraries minus the limit (MurvoEd, shared libraries minus "
             f"MurvoEd: {last['MurvoEd, shared libraries'] - last['MurvoEd']:.2f} ms); "
             "MurvoEd is linked static and has no such stage"),
            ("locale and terminal set-up", last["set-up, then one write"] - limit,
             "set-up, then one write minus the limit"),
            ("composing and drawing the first frame", last["MurvoEd"] - last["set-up, then one "
                                                                               "write"],
             "MurvoEd minus set-up, then one write (its first byte to its last: "
             f"{last['MurvoEd'] - ours_first:.2f} ms)"),
        ]
        ours, theirs = med["MurvoEd"][1], med["dialog --menu"][1]
        ratio = ours / theirs
        self.row(f"Start-up, exec to menu fully drawn (median of {reps})",
                 f"{ours:.2f} ms", f"dialog {theirs:.2f} ms", ratio, "<= 0.6", ratio <= 0.6,
                 f"whiptail {med['whiptail --menu'][1]:.2f} ms, plain ncursesw "
                 f"{med['plain ncursesw'][1]:.2f} ms, the limit {limit:.2f} ms "
                 f"({ours / limit:.2f}x); stages below")

    # ---- writes per frame and system calls while idle --------------------------------------
    def _traced_walk(self, argv, mark, cwd, walk, idle_after):
        """Runs argv under `strace -f -ttt -y`, sends the walk's keys, and returns
        ({frame: terminal writes}, idle calls, idle seconds). The first frame is everything
        before the first key; a key's frame everything from its sending to the next key's.
        Idle calls are those that start in a quiet second left after the screens named in
        `idle_after` ("first frame" or a counted key) have settled."""
        trace = os.path.join(self.work, f"trace.{time.time_ns()}")
        session = PtySession(["strace", "-f", "-ttt", "-y", "-s", "4096", "-o", trace, *argv],
                             cwd=cwd).start()
        session.settle(marker=mark, quiet=0.4, timeout=30)
        bounds = []  # (label, start, end)
        idle = []
        label, start = "first frame", 0.0

        def quiet_second(what):
            if what in idle_after:
                begin = time.time()
                time.sleep(1.0)
                session.settle(quiet=0.01)
                idle.append((begin, time.time()))

        quiet_second(label)
        for key, counted, shows in walk:
            sent = time.time()
            bounds.append((label, start, sent))
            session.send(KEYS[key] if isinstance(key, str) else key)
            session.settle(marker=shows, quiet=0.4, timeout=60)
            label, start = counted, sent
            quiet_second(label)
        bounds.append((label, start, time.time()))
        # strace writes each call's line as the call is made: killing it loses none of them.
        session.kill()
        calls = strace_calls(trace)
        writes = {lab: terminal_writes(calls, a, b) for lab, a, b in bounds if lab}
        idle_calls = collections.Counter(name for t, name, _, _ in calls for a, b in idle
                                         if a <= t < b)
        return writes, idle_calls, sum(b - a for a, b in idle)

    def writes_and_idle(self):
        game = self.game_dir("writes")
        refs = self.references()
        ours, ours_idle, ours_secs = self._traced_walk(
            [self.murvoed], MENU_MARK, game, MURVOED_WALK,
            ("first frame", "weapon-list Down", "typed character"))
        others = {}
        for name in ("dialog --menu", "whiptail --menu", "plain ncursesw",
                     "one write, static (the limit)"):
            argv, mark = refs[name]
            walk = [("Down", "main-menu Down", None)] if name.endswith("--menu") else []
            others[name] = self._traced_walk(argv, mark, game, walk, ("first frame",))
        for frame, w in ours.items():
            count = w["writes"]
            ref = "; ".join(f"{n.split(' (')[0]} {o[0][frame]['writes']}"
                            for n, o in others.items() if frame in o[0])
            # A bell that the screen's text sounds (byte 7) is not a part of the frame: one
            # sent alone is named apart and not held against the frame.
            frame_writes = count - w["bells"]
            parts = []
            if w["modes"]:
                parts.append(f"{w['modes']} before any text: terminal modes")
            if w["bells"]:
                parts.append(f"{w['bells']} a bell alone (byte 7 in a value's text)")
            if w["carried_bells"]:
                parts.append("the bell of byte 7 in a value's text goes in the frame's write")
            note = "; ".join(parts)
            if frame_writes != 1:
                note = "MISS" + (": " + note if note else "")
            self.row(f"Writes per frame: {frame} (strace -f, the program's write calls)",
                     f"{count} writes", ref or "(no reference has this screen)", count, "1",
                     frame_writes == 1, note)
        total = sum(ours_idle.values())
        per_second = total / ours_secs
        ref = "; ".join(f"{n.split(' (')[0]} {sum(w[1].values()) / w[2]:.0f}/s"
                        for n, w in others.items())
        self.row(f"System calls while idle (strace -f over {ours_secs:.1f} s of quiet: menu, "
                 "weapon list, prompt)", f"{total} calls ({per_second:.1f}/s)", ref,
                 per_second, "0", total == 0,
                 "" if total == 0 else "MISS: " + ", ".join(
                     f"{name} {n}" for name, n in ours_idle.most_common()))

    # ---- the benchmark's own field description file ---------------------------------------
    def field_file_check(self):
        game = self.game_dir("cfg-check")
        done = subprocess.run([self.tool, "cfg-check", os.path.join(game, "murvoed.cfg"),
                               os.path.join(game, "murvo.exe")], capture_output=True, text=True)
        findings = [line for line in (done.stdout + done.stderr).splitlines() if line.strip()]
        overlaps = [f for f in findings if "share bytes" in f]
        # 254 fields is on purpose the largest table a count byte can announce, more than the
        # editor's 155: that one finding is expected; any other is a fault of the file.
        expected = [f for f in findings if "the editor holds" in f]
        unexpected = [f for f in findings if f not in expected]
        self.row("murvoed-tool cfg-check of the benchmark's murvoed.cfg (254 fields)",
                 f"{len(overlaps)} overlaps", f"{len(findings)} findings", float(len(overlaps)),
                 "0 overlaps", not unexpected,
                 "; ".join(unexpected[:3]) or ("only: " + "; ".join(
                     f.split(": ", 1)[-1] for f in expected) if expected else "clean"))

    # ---- bytes per key --------------------------------------------------------------------
    # The screens whose Down is measured, and the keys (with the text each screen shows) that
    # lead to them from the main menu.
    LISTS = [("main menu", []),
             ("weapon list", [("Down", None), ("Enter", WEAPONS_MARK)]),
             ("option list", [("Down", None), ("Enter", WEAPONS_MARK), ("Enter", b"OPTIONS:")])]

    # The terminal types the bytes and their floors are shown for: the one the other figures
    # are taken under, and two with bce (erase in the current background).
    FLOOR_TERMS = ["tmux-256color", "xterm-256color", "linux"]

    def _murvoed_keys(self, game, before, count, term="tmux-256color"):
        """(first frame's bytes, mean bytes per Down, everything those Downs wrote)."""
        session = PtySession([self.murvoed], cwd=game, term=term).start()
        first = session.settle(marker=MENU_MARK).size
        for key, shows in before:
            session.send(KEYS[key])
            session.settle(marker=shows, timeout=60)
        total, data = 0, b""
        for _ in range(count):
            session.send(KEYS["Down"])
            frame = session.settle(quiet=0.08)
            total += frame.size
            data += frame.data
        session.kill()
        return first, total / count, data

    def _dialog_keys(self, count):
        # dialog's menu stops at its last entry: Down three times, Up three times, and so on;
        # only the Downs are counted.
        session = PtySession(DIALOG_MENU, cwd=self.work).start()
        session.settle(marker=DIALOG_MARK)
        total = counted = 0
        while counted < count:
            for _ in range(3):
                session.send(KEYS["Down"])
                total += session.settle(quiet=0.08).size
                counted += 1
            for _ in range(3):
                session.send(KEYS["Up"])
                session.settle(quiet=0.08)
        session.kill()
        return total / counted

    def _screens(self, game, before, count):
        """The first screen, the cursor where the program left it before the first Down, and
        the (before, after) screens of `count` Downs, as tmux shows them."""
        screens = least_bytes.TmuxScreens([self.murvoed], game)
        try:
            shown = first = screens.settle(contains=MENU_MARK.decode())
            for key, shows in before:
                screens.keys(key)
                shown = screens.settle(previous=shown,
                                       contains=shows.decode() if shows else None)
            cursor = screens.cursor()
            steps = []
            for _ in range(count):
                screens.keys("Down")
                after = screens.settle(previous=shown)
                steps.append((shown, after))
                shown = after
            return first, cursor, steps
        finally:
            screens.close()

    @staticmethod
    def _floor(prices, cursor, steps):
        """(mean bytes of the floor strings, how many of them tmux shows wrong): each string
        starts where the one before left the cursor, and is replayed into tmux."""
        total = wrong = 0
        for old, new in steps:
            string, after = least_bytes.least_string(prices, old, new, cursor)
            if least_bytes.replay_check(prices, old, new, cursor, string):
                wrong += 1
            total += len(string)
            cursor = after
        return total / len(steps), wrong

    @staticmethod
    def _byte_causes(data, count):
        """What the recorded bytes went on, per key: colour and attribute changes (SGR and
        the character-set shift) and blanks written as spaces."""
        sgr = sum(len(m) for m in re.findall(rb"\x1b\[[0-9;]*m|\x0f", data))
        blanks = sum(len(m) for m in re.findall(rb" {2,}", data))
        return f"colour/attribute changes {sgr / count:.1f} B, runs of blanks {blanks / count:.1f} B"

    def bytes_per_key(self):
        n = self.args.keys
        game = self.game_dir("keys")
        dialog = self._dialog_keys(n)
        recorded = {name: self._screens(game, before, n) for name, before in self.LISTS}
        first_screen = recorded["main menu"][0]
        for term in self.FLOOR_TERMS:
            prices = least_bytes.MovePrices(term)
            first_ours = None
            for name, before in self.LISTS:
                first_ours, ours, data = self._murvoed_keys(game, before, n, term)
                _, cursor, steps = recorded[name]
                least, wrong = self._floor(prices, cursor, steps)
                ratio = ours / least
                note = (f"floor: {n - wrong} of {n} floor strings replayed into tmux left the "
                        f"screen asked for")
                if name == "main menu" and term == "tmux-256color":
                    note += f"; dialog {dialog:.1f} B ({ours / dialog:.2f}x)"
                if ratio > 1.5:
                    note += "; above 1.5x: " + self._byte_causes(data, n)
                self.row(f"Bytes per Down, {name}, {term} (mean of {n})", f"{ours:.1f} B",
                         f"least possible {least:.1f} B", ratio, "(none)", None, note)
            first = least_bytes.first_frame_string(prices, first_screen)
            wrong = least_bytes.replay_check(prices, [[None] * 80] * 25, first_screen, None,
                                             first)
            self.row(f"Bytes of the first frame, {term}", f"{first_ours} B",
                     f"least possible {len(first)} B", first_ours / len(first), "(none)", None,
                     "floor: the colours set and the cells; the program's also hold the "
                     "keypad's mode, the hidden cursor and resets; replayed into tmux: "
                     + ("wrong at " + str(wrong) if wrong else "the screen asked for"))

    # ---- instructions per key -------------------------------------------------------------
    def _callgrind(self, argv, cwd, mark, before, key, count):
        out = os.path.join(self.work, f"callgrind.{len(self.rows)}.{count}.{time.time_ns()}")
        session = PtySession(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out,
                              *argv], cwd=cwd).start()
        session.settle(marker=mark, quiet=0.5, timeout=60)
        for k, m in before:
            session.send(KEYS[k])
            session.settle(marker=m, quiet=0.5, timeout=60)
        for _ in range(count):
            session.send(KEYS[key])
            session.settle(quiet=0.3, timeout=60)
        session.send(KEYS["Esc"])
        if argv[0] == self.murvoed and before:
            session.settle(marker=b"(y/n)", quiet=0.3, timeout=60)
            session.send(b"n\r")
            session.settle(marker=MENU_MARK, quiet=0.3, timeout=60)
            session.send(KEYS["Esc"])
        session.finish(timeout=60)
        return _instruction_total(out)

    def instructions(self):
        n = self.args.callgrind_keys
        game = self.game_dir("callgrind")
        cases = [
            ("main menu", [self.murvoed], MENU_MARK, []),
            ("weapon list", [self.murvoed], MENU_MARK, [("Down", None), ("Enter", WEAPONS_MARK)]),
            ("dialog menu", DIALOG_MENU, DIALOG_MARK, []),
        ]
        results, alone = {}, {}
        for name, argv, mark, before in cases:
            # dialog's menu does not wrap; Down on its last entry is a key that changes nothing,
            # so dialog gets Down and Up in turn (both move the highlight).
            if argv is DIALOG_MENU:
                with_keys = self._callgrind_alternating(argv, mark, n)
            else:
                with_keys = self._callgrind(argv, game, mark, before, "Down", n)
            without = self._callgrind(argv, game if argv is not DIALOG_MENU else self.work,
                                      mark, before, "Down", 0)
            results[name] = (with_keys - without) / n
            alone[name] = without
        ratio = results["main menu"] / results["dialog menu"]
        whole = alone["main menu"] / alone["dialog menu"]
        self.row("Instructions from exec to exit, first frame then Esc (callgrind)",
                 f"{alone['main menu'] / 1e6:.2f} M", f"dialog {alone['dialog menu'] / 1e6:.2f} M",
                 whole, "(none)", None, "the whole session without keys, exit included")
        self.row(f"Instructions per Down, main menu (callgrind, {n} keys minus 0)",
                 f"{results['main menu'] / 1000:.0f} k", f"dialog {results['dialog menu'] / 1000:.0f} k",
                 ratio, "(none)", None,
                 f"weapon list {results['weapon list'] / 1000:.0f} k per Down; a frame is "
                 "composed from the cells that changed, with and without a one-band scroll")

    def _callgrind_alternating(self, argv, mark, count):
        out = os.path.join(self.work, f"callgrind.dialog.{time.time_ns()}")
        session = PtySession(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out,
                              *argv], cwd=self.work).start()
        session.settle(marker=mark, quiet=0.5, timeout=60)
        for i in range(count):
            session.send(KEYS["Down" if i % 2 == 0 else "Up"])
            session.settle(quiet=0.3, timeout=60)
        session.send(KEYS["Esc"])
        session.finish(timeout=60)
        return _instruction_total(out)

    # ---- positioned system calls ----------------------------------------------------------
    def syscalls(self):
        game = self.game_dir("strace")
        trace = os.path.join(self.work, "strace.out")
        session = PtySession(["strace", "-f", "-y", "-o", trace, "-e", "trace=pread64,pwrite64",
                              self.murvoed], cwd=game).start()
        session.settle(marker=MENU_MARK, quiet=0.3)
        session.send(KEYS["Enter"])  # Change amount of blood
        session.settle(marker=b"32767", quiet=0.2)
        session.send(b"300\r")
        # The message, its one-second pause, and the menu drawn again.
        session.settle(marker=b"Amount of blood changed", quiet=1.5)
        session.send(KEYS["Down"])
        session.settle(quiet=0.2)
        session.send(KEYS["Enter"])  # Edit weapons
        session.settle(marker=WEAPONS_MARK, quiet=0.3, timeout=60)
        session.send(KEYS["Esc"])
        session.settle(marker=b"(y/n)", quiet=0.2)
        session.send(b"y\r")
        session.settle(marker=b"applid", quiet=1.5, timeout=60)
        session.send(KEYS["Esc"])
        session.finish()
        calls = {}
        pattern = re.compile(r"^\d+\s+(pread64|pwrite64)\((\d+)<([^>]*)>")
        with open(trace) as f:
            for line in f:
                m = pattern.match(line)
                if m:
                    key = (m.group(1), os.path.basename(m.group(3)))
                    calls[key] = calls.get(key, 0) + 1
        fields = 254
        # Transfers the program makes: the blood amount's one write; the field file's count
        # byte and four reads per entry (every name here is non-empty); one read per value
        # and name record; the apply's probe of the last slot byte and one write per value.
        expected = {
            ("pwrite64", "murvo.dat"): 1,
            ("pread64", "murvoed.cfg"): 1 + 4 * fields,
            ("pread64", "murvo.exe"): 40 * (fields + 1) + 1,
            ("pwrite64", "murvo.exe"): 40 * fields,
        }
        transfers = sum(expected.values())
        made = sum(calls.get(k, 0) for k in expected)
        others = {k: v for k, v in calls.items() if k not in expected}
        ratio = made / transfers
        detail = ", ".join(f"{k[1]} {k[0]} {calls.get(k, 0)}/{v}" for k, v in expected.items())
        if others:
            detail += "; also " + ", ".join(f"{k[1]} {k[0]} {v}" for k, v in others.items())
        self.row("Positioned system calls per transfer (strace: blood, weapons load+apply)",
                 f"{made} calls", f"{transfers} transfers", ratio, "1.0", made == transfers,
                 detail)

    # ---- peak memory ----------------------------------------------------------------------
    def _rss(self, argv, cwd, mark, keys):
        # A child forked from this Python process would count Python's pages as its own
        # until it execs (the kernel carries the high-water mark over the exec), so the
        # program is started by GNU time, whose own image is far smaller than either program.
        report = os.path.join(self.work, "rss.txt")
        session = PtySession(["/usr/bin/time", "-q", "-f", "%M", "-o", report, *argv],
                             cwd=cwd).start()
        session.settle(marker=mark)
        for data, m in keys:
            session.send(data)
            session.settle(marker=m, quiet=0.15, timeout=30)
        session.finish()
        with open(report) as f:
            return int(f.read().split()[-1])

    def memory(self):
        game = self.game_dir("rss")
        reps = 5
        refs = self.references()
        esc = [(KEYS["Esc"], None)]
        sessions = {
            "ours": ([self.murvoed], game, MENU_MARK, esc),
            "dialog": (DIALOG_MENU, self.work, DIALOG_MARK, esc),
            "whiptail": (WHIPTAIL_MENU, self.work, WHIPTAIL_MARK, esc),
            "plain ncursesw": (refs["plain ncursesw"][0], game, MENU_MARK, esc),
            "weapons": ([self.murvoed], game, MENU_MARK, [
                (KEYS["Down"], None), (KEYS["Enter"], WEAPONS_MARK), (KEYS["Esc"], b"(y/n)"),
                (b"n\r", MENU_MARK), (KEYS["Esc"], None)]),
        }
        peaks = {name: [] for name in sessions}
        for _ in range(reps):
            for name, (argv, cwd, mark, keys) in sessions.items():
                peaks[name].append(self._rss(argv, cwd, mark, keys))
        m = {name: statistics.median(v) for name, v in peaks.items()}
        o, t, w = m["ours"], m["dialog"], m["weapons"]
        ratio = o / t
        self.row(f"Peak memory (max RSS, GNU time, median of {reps}), menu then Esc",
                 f"{o} KiB", f"dialog {t} KiB", ratio, "<= 1.0", ratio <= 1.0,
                 f"whiptail {m['whiptail']} KiB, plain ncursesw {m['plain ncursesw']} KiB; "
                 f"through the weapons editor with 254 fields: {w} KiB ({w / t:.2f}x dialog)")

    # ---- in-process benchmarks ------------------------------------------------------------
    def google_benchmarks(self):
        out = subprocess.run(
            [self.bench_bin, "--benchmark_filter=BM_LoadFieldAndWeaponTables|BM_BarePreads|"
             "BM_LoadAndApply", f"--benchmark_repetitions={self.args.gb_reps}",
             "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
            check=True, capture_output=True, text=True).stdout
        medians, preads = {}, {}
        for b in json.loads(out)["benchmarks"]:
            if b.get("aggregate_name") == "median":
                medians[b["run_name"]] = b["real_time"]
                if "preads" in b:
                    preads[b["run_name"]] = b["preads"]
        load, bare = medians["BM_LoadFieldAndWeaponTables"], medians["BM_BarePreads"]
        ratio = load / bare
        self.row("Load 254 fields x 40 weapons vs the same bare preads (median of %d)"
                 % self.args.gb_reps, f"{load:.2f} ms", f"bare {bare:.2f} ms", ratio,
                 "<= 1.2", ratio <= 1.2,
                 f"{preads['BM_BarePreads']:,.0f} preads; includes opening and closing both files")
        small, large = medians["BM_LoadAndApply/0"], medians["BM_LoadAndApply/1"]
        ratio = large / small
        self.row("Load + apply, 2 GiB sparse murvo.exe vs 133 KB (median of %d)"
                 % self.args.gb_reps, f"{large:.2f} ms", f"133 KB {small:.2f} ms", ratio,
                 "0.95..1.05", 0.95 <= ratio <= 1.05,
                 "254 fields, half near the start and half near the end; includes the fsync")

    # ---- report ---------------------------------------------------------------------------
    def report(self):
        print(f"Machine: {platform.node()}, {cpu_name()}, {os.cpu_count()} CPUs "
              f"(nproc {len(os.sched_getaffinity(0))}), Linux {platform.release()}; "
              f"{time.strftime('%Y-%m-%d %H:%M %Z')}; load average at the start "
              f"{' '.join(f'{x:.2f}' for x in self.load_at_start)}, at the end "
              f"{' '.join(f'{x:.2f}' for x in os.getloadavg())} (1, 5, 15 min)")
        print(f"uname -a: {tool_version(['uname', '-a'])}")
        print(f"dialog: {tool_version(['dialog', '--version'])}; "
              f"{tool_version(['valgrind', '--version'])}; "
              f"{tool_version(['strace', '-V'])}; TERM=tmux-256color, 80x25 pty")
        print()
        print("| Measure | MurvoEd | Reference | Ratio | Target | Met | Notes |")
        print("|---|---|---|---|---|---|---|")
        for what, ours, ref, ratio, target, met, note in self.rows:
            mark = "n/a" if met is None else ("yes" if met else "**no**")
            print(f"| {what} | {ours} | {ref} | {ratio:.3f} | {target} | {mark} | {note} |")
        if self.stages:
            print()
            print(f"Start-up by program, exec to first and to last byte of the first frame "
                  f"(medians of {self.stage_reps}, interleaved):")
            print()
            print("| Program | First byte | Fully drawn | x the limit | Frame |")
            print("|---|---|---|---|---|")
            for name, first, last, times, size in self.stages:
                print(f"| {name} | {first:.2f} ms | {last:.2f} ms | {times:.2f} | {size} B |")
            print()
            print("MurvoEd's start-up by stage, from the medians above:")
            print()
            print("| Stage | Time | Measured as |")
            print("|---|---|---|")
            for stage, ms, how in self.stage_rows:
                print(f"| {stage} | {ms:.2f} ms | {how} |")

    def cleanup(self):
        shutil.rmtree(self.work, ignore_errors=True)


def cpu_name():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown CPU"


def tool_version(argv):
    try:
        done = subprocess.run(argv, capture_output=True, text=True)
        return (done.stdout or done.stderr).strip().splitlines()[0]
    except (OSError, IndexError):
        return argv[0] + " missing"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build-bench")
    parser.add_argument("--reps", type=int, default=41, help="start-up repetitions")
    parser.add_argument("--keys", type=int, default=40, help="Down keys for bytes per key")
    parser.add_argument("--callgrind-keys", type=int, default=20)
    parser.add_argument("--gb-reps", type=int, default=9, help="Google Benchmark repetitions")
    parser.add_argument("--only", action="append",
                        help="run only these parts: cfg, startup, writes, bytes, instructions, "
                        "syscalls, memory, load")
    args = parser.parse_args()
    bench = Bench(args)
    parts = [("cfg", bench.field_file_check), ("startup", bench.startup),
             ("writes", bench.writes_and_idle), ("bytes", bench.bytes_per_key),
             ("instructions", bench.instructions), ("syscalls", bench.syscalls),
             ("memory", bench.memory), ("load", bench.google_benchmarks)]
    try:
        for name, run in parts:
            if args.only and name not in args.only:
                continue
            log(f"bench: {name}...")
            run()
        bench.report()
    finally:
        bench.cleanup()


if __name__ == "__main__":
    main()
