#!/usr/bin/env python3
"""murvoed-tool on inputs built to cost more than their size: peak memory, time, messages.

    bench/costly_inputs_bench.py [--tool LABEL=PATH ...] [--size-mib 64] [--png-mib 16]

Each input is bounded by the tool's 64 MiB limit on what it reads; what is measured is
whether its cost grows faster than that: a sheet of rows "1" (a problem a row), one row of
commas (a cell a byte), GIMP and JASC palettes of blank lines (a line a byte), and a PNG
swatch whose compressed data goes on after its last row (inflating to a thousand times its
size). Every tool given runs every case in turn, so that a build before a change and one
after are measured side by side in one run.

Peak memory is the tool's own maximum resident set (GNU time's %M), time its wall clock
(GNU time's %e); standard error goes to a file whose bytes and lines are counted. Goal: peak
memory within 3x the input plus 16 MiB, at most 100 lines on standard error, and the PNG
shown within 1 s (its cost was time, not memory).
"""

import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import make_game_files  # noqa: E402

MIB = 1 << 20


def png_with_data_after_rows(extra_compressed):
    """A 16 x 16 RGB swatch, then zeros in the same zlib stream until `extra_compressed`
    bytes of compressed data follow the rows, in IDAT chunks of 1 MiB."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    rows = b"".join(b"\0" + bytes(v for x in range(16) for v in (y * 16 + x,) * 3)
                    for y in range(16))
    stream = zlib.compressobj(9)
    data = stream.compress(rows) + stream.flush(zlib.Z_FULL_FLUSH)
    zeros = b"\0" * (16 * MIB)
    while len(data) < extra_compressed:
        data += stream.compress(zeros)
    data += stream.flush()
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 16, 16, 8, 2, 0, 0, 0))
    for at in range(0, len(data), MIB):
        out += chunk(b"IDAT", data[at:at + MIB])
    return out + chunk(b"IEND", b"")


def make_inputs(game, size, png_size):
    """The inputs, as (name, file, arguments after the tool), in the game directory."""
    with open(os.path.join(game, "header.csv"), "wb") as f:
        subprocess.run([TOOLS[0][1], "weapons-export"], cwd=game, check=True, stdout=f)
    with open(os.path.join(game, "header.csv"), "rb") as f:
        header = f.readline()

    def write(name, data):
        with open(os.path.join(game, name), "wb") as f:
            f.write(data)
        return name

    rows = write("rows.csv", header + b"1\n" * ((size - len(header)) // 2))
    commas = write("commas.csv", b"," * size)
    gpl_head = b"GIMP Palette\n"
    gpl = write("blank.gpl", gpl_head + b"\n" * (size - len(gpl_head)))
    jasc_head = b"JASC-PAL\r\n0100\r\n256\r\n"
    jasc = write("blank.pal", jasc_head + b"\n" * (size - len(jasc_head)))
    png = write("after_rows.png", png_with_data_after_rows(png_size))
    return [
        (f'sheet of rows "1" ({size // MIB} MiB)', rows, ["weapons-import", rows]),
        (f"one row of commas ({size // MIB} MiB)", commas, ["weapons-import", commas]),
        (f"one row of commas ({size // MIB} MiB)", commas,
         ["cfg-encode", commas, "-o", "out.cfg"]),
        (f"GPL of blank lines ({size // MIB} MiB)", gpl,
         ["palette-convert", gpl, "-o", "out.pal"]),
        (f"JASC of blank lines ({size // MIB} MiB)", jasc,
         ["palette-convert", jasc, "-o", "out.gpl"]),
        (f"PNG, compressed data after the last row ({png_size // MIB} MiB)", png,
         ["palette-show", png]),
    ]


def measure(tool, argv, cwd):
    """Peak KiB, wall seconds, exit status, standard error's bytes and lines."""
    report = os.path.join(cwd, ".time")
    errors = os.path.join(cwd, ".stderr")
    with open(errors, "wb") as err:
        status = subprocess.run(["/usr/bin/time", "-q", "-f", "%M %e", "-o", report, tool, *argv],
                                cwd=cwd, stdout=subprocess.DEVNULL, stderr=err).returncode
    with open(report) as f:
        fields = f.read().split()
    peak, seconds = int(fields[-2]), float(fields[-1])
    err_bytes = os.path.getsize(errors)
    lines = 0
    with open(errors, "rb") as f:
        while block := f.read(MIB):
            lines += block.count(b"\n")
    os.unlink(report)
    os.unlink(errors)
    return peak, seconds, status, err_bytes, lines


def shown_size(count):
    for unit, size in (("GB", 10 ** 9), ("MB", 10 ** 6), ("kB", 10 ** 3)):
        if count >= size:
            return f"{count / size:.1f} {unit}"
    return f"{count} B"


TOOLS = []


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tool", action="append", default=[],
                        help="LABEL=PATH of a murvoed-tool to measure (default: "
                             "build-bench/murvoed-tool)")
    parser.add_argument("--size-mib", type=int, default=64)
    parser.add_argument("--png-mib", type=int, default=16)
    args = parser.parse_args()
    for given in args.tool or ["now=build-bench/murvoed-tool"]:
        label, _, path = given.partition("=")
        TOOLS.append((label, os.path.abspath(path)))
    work = tempfile.mkdtemp(prefix="murvo-costly-bench.")
    results = []
    try:
        make_game_files.write(work, fields=24)
        cases = make_inputs(work, args.size_mib * MIB, args.png_mib * MIB)
        for name, input_file, argv in cases:
            input_kib = os.path.getsize(os.path.join(work, input_file)) // 1024
            for label, tool in TOOLS:
                peak, seconds, status, err_bytes, lines = measure(tool, argv, work)
                met = (peak <= 3 * input_kib + 16 * 1024 and lines <= 100 and
                       (argv[0] != "palette-show" or seconds <= 1.0))
                results.append((name, argv[0], label, peak, seconds, status, err_bytes, lines,
                                met))
                print(f"{name} | {argv[0]} | {label}: {peak} KiB, {seconds:.2f} s, "
                      f"status {status}, {lines} lines on stderr", file=sys.stderr)
    finally:
        shutil.rmtree(work)
    print("| input (size) | command | tool | peak memory | time | status | standard error "
          "| goal met |")
    print("|---|---|---|---:|---:|---:|---:|---|")
    for name, command, label, peak, seconds, status, err_bytes, lines, met in results:
        print(f"| {name} | {command} | {label} | {peak / 1024:.1f} MiB | {seconds:.2f} s "
              f"| {status} | {shown_size(err_bytes)}, {lines} lines | {'yes' if met else 'no'} |")
    print("\nGoal: peak within 3x the input plus 16 MiB, at most 100 lines on standard error; "
          "the PNG within 1 s")
    return 0 if all(r[-1] for r in results if r[2] == TOOLS[-1][0]) else 1


if __name__ == "__main__":
    sys.exit(main())
