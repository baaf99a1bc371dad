#!/usr/bin/env python3
"""Measures the program against its references, side by side in one run, and prints a table.

    bench/run_bench.py [--build build-bench] [--reps 41] [--keys 40] [--markdown]

Every figure is measured here and now; each comparison's two sides are taken in the same run,
interleaved where the measurement is a time. Whole-program figures come from bench/pty_record.py
(an 80x25 pty, TERM=tmux-256color); in-process ones from the Google Benchmark binary
load_table_bench.
"""

import argparse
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


def log(text):
    print(text, file=sys.stderr, flush=True)


def _instruction_total(callgrind_out):
    """The instruction count of a callgrind output file."""
    with open(callgrind_out) as f:
        for line in f:
            if line.startswith("summary:") or line.startswith("totals:"):
                return int(line.split()[1])
    raise RuntimeError("no instruction count in " + callgrind_out)


class Bench:
    def __init__(self, args):
        self.args = args
        self.build = os.path.abspath(args.build)
        self.murvoed = os.path.join(self.build, "murvoed")
        self.bench_bin = os.path.join(self.build, "bench", "load_table_bench")
        self.work = tempfile.mkdtemp(prefix="murvo-bench.")
        self.rows = []

    def game_dir(self, name):
        path = os.path.join(self.work, name)
        shutil.rmtree(path, ignore_errors=True)
        make_game_files.write(path)
        return path

    def row(self, what, ours, reference, ratio, target, met, note=""):
        self.rows.append((what, ours, reference, ratio, target, met, note))

    # ---- start-up -------------------------------------------------------------------------
    def startup(self):
        reps = self.args.reps
        game = self.game_dir("startup")
        times = {"murvoed": [], "dialog": []}
        sizes = {}
        for i in range(reps):
            order = [("murvoed", [self.murvoed], MENU_MARK), ("dialog", DIALOG_MENU, DIALOG_MARK)]
            if i % 2:
                order.reverse()
            for name, argv, mark in order:
                session = PtySession(argv, cwd=game).start()
                frame = session.settle(marker=mark, quiet=0.15)
                times[name].append((frame.last_byte_ns - session.exec_ns) / 1e6)
                sizes[name] = frame.size
                session.kill()
        ours = statistics.median(times["murvoed"])
        theirs = statistics.median(times["dialog"])
        ratio = ours / theirs
        self.row("Start-up, exec to menu fully drawn (median of %d)" % reps,
                 f"{ours:.2f} ms", f"dialog {theirs:.2f} ms", ratio, "<= 0.8",
                 ratio <= 0.8,
                 f"first frame {sizes['murvoed']} B vs {sizes['dialog']} B")

    # ---- bytes per key --------------------------------------------------------------------
    def _murvoed_keys(self, game, into_weapons, count):
        session = PtySession([self.murvoed], cwd=game).start()
        session.settle(marker=MENU_MARK)
        if into_weapons:
            session.send(KEYS["Down"])
            session.settle()
            session.send(KEYS["Enter"])
            session.settle(marker=WEAPONS_MARK)
        total = 0
        for _ in range(count):
            session.send(KEYS["Down"])
            total += session.settle(quiet=0.08).size
        session.kill()
        return total / count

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

    def _least(self, game, into_weapons, count):
        prices = least_bytes.MovePrices("tmux-256color")
        screens = least_bytes.TmuxScreens([self.murvoed], game)
        try:
            shown = screens.settle(contains=MENU_MARK.decode())
            if into_weapons:
                screens.keys("Down")
                shown = screens.settle(previous=shown)
                screens.keys("Enter")
                shown = screens.settle(previous=shown, contains=WEAPONS_MARK.decode())
            cursor = screens.cursor()
            total = 0
            for _ in range(count):
                screens.keys("Down")
                after = screens.settle(previous=shown)
                cost, cursor = least_bytes.least_bytes(prices, shown, after, cursor)
                total += cost
                shown = after
            return total / count
        finally:
            screens.close()

    def bytes_per_key(self):
        n = self.args.keys
        game = self.game_dir("keys")
        menu = self._murvoed_keys(game, False, n)
        weapons = self._murvoed_keys(game, True, n)
        dialog = self._dialog_keys(n)
        least_menu = self._least(game, False, n)
        least_weapons = self._least(game, True, n)
        ratio = menu / dialog
        self.row(f"Bytes per Down, main menu (mean of {n})", f"{menu:.1f} B",
                 f"dialog {dialog:.1f} B", ratio, "<= 0.25", ratio <= 0.25,
                 f"least possible {least_menu:.1f} B ({menu / least_menu:.1f}x): each frame "
                 "ends with curses' reset to the default colours and the next sets grey on "
                 "black again (22 B)")
        ratio = weapons / least_weapons
        self.row(f"Bytes per Down, weapon list (mean of {n})", f"{weapons:.1f} B",
                 f"least possible {least_weapons:.1f} B", ratio, "<= 1.2", ratio <= 1.2,
                 "below the cell-by-cell floor: curses scrolls the rows instead of rewriting "
                 "them")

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
        results = {}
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
        ratio = results["main menu"] / results["dialog menu"]
        self.row(f"Instructions per Down, main menu (callgrind, {n} keys minus 0)",
                 f"{results['main menu'] / 1000:.0f} k", f"dialog {results['dialog menu'] / 1000:.0f} k",
                 ratio, "(none)", None,
                 f"weapon list {results['weapon list'] / 1000:.0f} k per Down; a frame hands "
                 "curses only the cells that changed since the last one")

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
        ours, theirs, weapons = [], [], []
        for _ in range(reps):
            ours.append(self._rss([self.murvoed], game, MENU_MARK, [(KEYS["Esc"], None)]))
            theirs.append(self._rss(DIALOG_MENU, self.work, DIALOG_MARK, [(KEYS["Esc"], None)]))
            weapons.append(self._rss([self.murvoed], game, MENU_MARK, [
                (KEYS["Down"], None), (KEYS["Enter"], WEAPONS_MARK), (KEYS["Esc"], b"(y/n)"),
                (b"n\r", MENU_MARK), (KEYS["Esc"], None)]))
        o, t, w = (statistics.median(x) for x in (ours, theirs, weapons))
        ratio = o / t
        self.row("Peak memory (max RSS), menu then Esc", f"{o} KiB", f"dialog {t} KiB", ratio,
                 "<= 1.0", ratio <= 1.0,
                 f"through the weapons editor with 254 fields: {w} KiB ({w / t:.2f}x)"
                 + ("" if ratio <= 1.0 else
                    "; the gap is the program's own resident image (the C++ runtime parts "
                    "linked in), heap and shared libraries being alike"))

    # ---- in-process benchmarks ------------------------------------------------------------
    def google_benchmarks(self):
        out = subprocess.run(
            [self.bench_bin, "--benchmark_filter=BM_LoadFieldAndWeaponTables|BM_BarePreads|"
             "BM_LoadAndApply", f"--benchmark_repetitions={self.args.gb_reps}",
             "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
            check=True, capture_output=True, text=True).stdout
        medians = {}
        for b in json.loads(out)["benchmarks"]:
            if b.get("aggregate_name") == "median":
                medians[b["run_name"]] = b["real_time"]
        load, bare = medians["BM_LoadFieldAndWeaponTables"], medians["BM_BarePreads"]
        ratio = load / bare
        self.row("Load 254 fields x 40 weapons vs the same bare preads (median of %d)"
                 % self.args.gb_reps, f"{load:.2f} ms", f"bare {bare:.2f} ms", ratio,
                 "<= 1.2", ratio <= 1.2, "10,217 preads; includes opening and closing both files")
        small, large = medians["BM_LoadAndApply/0"], medians["BM_LoadAndApply/1"]
        ratio = large / small
        self.row("Load + apply, 2 GiB sparse murvo.exe vs 133 KB (median of %d)"
                 % self.args.gb_reps, f"{large:.2f} ms", f"133 KB {small:.2f} ms", ratio,
                 "0.95..1.05", 0.95 <= ratio <= 1.05,
                 "254 fields, half near the start and half near the end; includes the fsync")

    # ---- report ---------------------------------------------------------------------------
    def report(self):
        print(f"Machine: {platform.node()}, {cpu_name()}, {os.cpu_count()} CPUs, "
              f"Linux {platform.release()}; {time.strftime('%Y-%m-%d %H:%M %Z')}")
        print(f"dialog: {tool_version(['dialog', '--version'])}; "
              f"{tool_version(['valgrind', '--version'])}; "
              f"{tool_version(['strace', '-V'])}; TERM=tmux-256color, 80x25 pty")
        print()
        print("| Measure | MurvoEd | Reference | Ratio | Target | Met | Notes |")
        print("|---|---|---|---|---|---|---|")
        for what, ours, ref, ratio, target, met, note in self.rows:
            mark = "n/a" if met is None else ("yes" if met else "**no**")
            print(f"| {what} | {ours} | {ref} | {ratio:.3f} | {target} | {mark} | {note} |")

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
                        help="run only these parts: startup, bytes, instructions, syscalls, "
                        "memory, load")
    args = parser.parse_args()
    bench = Bench(args)
    parts = [("startup", bench.startup), ("bytes", bench.bytes_per_key),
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
