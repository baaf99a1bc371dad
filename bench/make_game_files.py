#!/usr/bin/env python3
"""Writes a set of game files for the benchmarks into a directory.

    bench/make_game_files.py DIR [--fields N]

murvo.dat (32 bytes), murvo.exe (133542 bytes: up to the palette's last byte) with 40 weapon
name records that differ in most of their letters, and murvoed.cfg with N fields (254 unless
told) of sizes 1, 2, 4 and 14 in turn, laid out as a real file lays them: each field's 40
values one after another (weapon w's at position w x size + offset), the arrays end to end
from position 1001 with no byte shared, clear of the name records.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from game_files import NAME_RECORDS, field_file, put_name_records, write_files  # noqa: E402

EXE_SIZE = 133542
SIZES = (1, 2, 4, 14)

# Made-up names with few letters in common between neighbours, so a scrolled weapon list
# changes most of its cells, as lists of real names do.
NAMES = [
    "Pistol", "Shotgun", "Uzi", "Grenade", "Bazooka", "Laser", "Flamer", "Mine",
    "Crossbow", "Rifle", "Napalm", "Plasma", "Harpoon", "Bolt gun", "Sling", "Cannon",
    "Dart", "Tesla coil", "Mortar", "Jet", "Acid", "Boomerang", "Chain gun", "Frost",
    "Hammer", "Axe", "Knife", "Whip", "Nuke", "Drill", "Magnet", "Vortex",
    "Spear", "Torch", "Blaster", "Rocket", "Saw", "Quake", "Ion beam", "Zapper",
]


def bench_fields(count):
    """The field file, and the first position after the last field's slots."""
    fields = []
    free = 1001  # the first position no slot holds yet
    for i in range(count):
        size = SIZES[i % len(SIZES)]
        # Weapon 1's value starts at offset + size: put it at the first free position.
        offset = free - size
        fields.append((f"Field {i + 1}".encode(), offset, size))
        free = offset + 41 * size
    return field_file(fields, header=b"BENCH FIELD"), free  # 11 bytes nobody reads


def game_exe():
    exe = bytearray((i * 7 + 3) % 251 for i in range(EXE_SIZE))
    put_name_records(exe, [name.encode()[:13] for name in NAMES], pad=b" ")
    return bytes(exe)


def write(directory, fields=254):
    cfg, end = bench_fields(fields)
    assert end <= NAME_RECORDS + 14, "fields run into the name records"
    write_files(directory, {"murvoed.cfg": cfg, "murvo.exe": game_exe(),
                            "murvo.dat": bytes(range(32))})


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("directory")
    parser.add_argument("--fields", type=int, default=254)
    args = parser.parse_args()
    write(args.directory, args.fields)


if __name__ == "__main__":
    main()
