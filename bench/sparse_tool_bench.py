#!/usr/bin/env python3
"""murvoed-tool on a 2 GiB sparse murvo.exe against the 133 KB one: peak memory, time, disk.

    bench/sparse_tool_bench.py [--build build-bench]

weapons-export and weapons-import read only the weapon slots and the name records, and a
replaced executable keeps its holes, so the 2 GiB case should cost about what the small one
does. Peak memory is the tool's own maximum resident set (GNU time's %M); the goal is within
2x of the 133 KB case. Disk use is the replaced file's allocated blocks (st_blocks).
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import make_game_files  # noqa: E402

SPARSE_SIZE = 2 << 30


def measure(argv, cwd):
    """Peak resident KiB and wall seconds of one run, which must succeed."""
    report = os.path.join(cwd, ".time")
    start = time.monotonic()
    subprocess.run(["/usr/bin/time", "-q", "-f", "%M", "-o", report, *argv], cwd=cwd,
                   check=True, stdout=subprocess.DEVNULL)
    seconds = time.monotonic() - start
    with open(report) as f:
        peak = int(f.read().split()[-1])
    os.unlink(report)
    return peak, seconds


def case(tool, work, name, size):
    game = os.path.join(work, name)
    os.makedirs(game)
    make_game_files.write(game, fields=24)
    exe = os.path.join(game, "murvo.exe")
    if size:
        os.truncate(exe, size)
    export_peak, export_seconds = measure([tool, "weapons-export", "-o", "sheet.csv"], game)
    # One changed cell, so that the import replaces the executable.
    with open(os.path.join(game, "sheet.csv")) as f:
        lines = f.read().splitlines()
    header = lines[0].split(",")
    cells = lines[1].split(",")
    first_number = next(i for i, cell in enumerate(cells[2:-1], 2) if cell.lstrip("-").isdigit())
    cells[first_number] = "1" if cells[first_number] != "1" else "2"
    with open(os.path.join(game, "edited.csv"), "w") as f:
        f.write(",".join([header[0], header[first_number]]) + "\n")
        f.write(",".join([cells[0], cells[first_number]]) + "\n")
    import_peak, import_seconds = measure([tool, "weapons-import", "edited.csv"], game)
    info = os.stat(exe)
    return {
        "case": name, "size": info.st_size, "disk": info.st_blocks * 512,
        "export_kib": export_peak, "export_s": export_seconds,
        "import_kib": import_peak, "import_s": import_seconds,
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build-bench")
    args = parser.parse_args()
    tool = os.path.abspath(os.path.join(args.build, "murvoed-tool"))
    work = tempfile.mkdtemp(prefix="murvo-sparse-bench.")
    try:
        small = case(tool, work, "small", 0)
        sparse = case(tool, work, "sparse", SPARSE_SIZE)
    finally:
        shutil.rmtree(work)
    print("| case | file size | disk after import | export peak | export time "
          "| import peak | import time |")
    print("|---|---:|---:|---:|---:|---:|---:|")
    for row in (small, sparse):
        print(f"| {row['case']} | {row['size']} B | {row['disk'] // 1024} KiB "
              f"| {row['export_kib']} KiB | {row['export_s']:.3f} s "
              f"| {row['import_kib']} KiB | {row['import_s']:.3f} s |")
    met = all(sparse[k] <= 2 * small[k] for k in ("export_kib", "import_kib"))
    print(f"\nGoal: 2 GiB sparse peak within 2x of the 133 KB case: {'met' if met else 'MISSED'}")
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
