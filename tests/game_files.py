#!/usr/bin/env python3
"""The game's files as the tests and benchmarks make them: the one writer they all use.

    game_files.py fixture DIR SEED          murvo.dat (20 bytes), murvo.exe (133600 bytes,
                                            long enough for the weapon slots, the name records
                                            and the palette block), murvoed.cfg with AMMO (1
                                            byte at 1000) and POWER (2 bytes at 2000), and a
                                            palette file pal.pal (1100 bytes), all from SEED
    game_files.py cfg FILE NAME:OFFSET:SIZE...
                                            a field description file of those fields
    game_files.py exe FILE LENGTH PATTERN   LENGTH zero bytes with the 40 name records, weapon
                                            w's name PATTERN % w (e.g. GUN%02d)

The layout is written out here as the tests know it, not read from the program's headers: a
test that read the program's constants could not notice one of them going wrong.
"""

import os
import random
import struct
import sys

WEAPONS = 40
# Weapon w's 14-byte name record (a length byte, 13 characters) starts at position
# 14 * w + NAME_RECORDS (positions 1-based, as the program counts them).
NAME_RECORDS = 112233
NAME_SIZE = 14
# 768 bytes of 6-bit red, green and blue from this position on.
PALETTE_BLOCK = 132775
PALETTE_BLOCK_SIZE = 768
# murvo.dat's blood amount: a 16-bit little-endian number at positions 15 and 16.
BLOOD_AMOUNT = 15
# A field description file: 11 bytes nobody reads, the count byte (entries + 1), then each
# entry as a length byte, the name, a 32-bit little-endian offset and a size byte.
FIELD_FILE_HEADER = b"MURVOED CFG"


def name_record_start(weapon):
    """The 0-based offset of weapon w's name record (w from 1)."""
    return NAME_SIZE * weapon + NAME_RECORDS - 1


def slot_start(weapon, offset, size):
    """The 0-based offset of weapon w's value of a field at `offset` of `size` bytes."""
    return weapon * size + offset - 1


def field_file(fields, header=FIELD_FILE_HEADER, count=None):
    """The file for (name, offset, size) triples; `count` overrides the count byte."""
    out = bytearray(header)
    out.append(len(fields) + 1 if count is None else count)
    for name, offset, size in fields:
        out += bytes([len(name)]) + name + struct.pack("<i", offset) + bytes([size])
    return bytes(out)


def fields_of(cfg):
    """The (offset, size) of every entry the count byte announces, as the program reads them:
    bytes missing at the end count as zero."""
    count = cfg[len(FIELD_FILE_HEADER)] if len(cfg) > len(FIELD_FILE_HEADER) else 0
    fields, at = [], len(FIELD_FILE_HEADER) + 1
    for _ in range(count - 1):
        entry = cfg[at:] + bytes(300)
        length = entry[0]
        offset, size = struct.unpack("<i", entry[1 + length:5 + length])[0], entry[5 + length]
        fields.append((offset, size))
        at += length + 6
    return fields


def slot_offsets(fields):
    """Every 0-based offset of the game executable that a weapon's value of these fields holds."""
    inside = set()
    for offset, size in fields:
        for w in range(1, WEAPONS + 1):
            start = slot_start(w, offset, size)
            inside.update(range(start, start + size))
    return inside


def put_name_records(exe, names, pad=b"\0"):
    """Writes the 40 names (bytes, at most 13) into the bytearray `exe` as name records."""
    for w, name in enumerate(names, start=1):
        start = name_record_start(w)
        exe[start:start + NAME_SIZE] = bytes([len(name)]) + name.ljust(NAME_SIZE - 1, pad)


def write_files(folder, files):
    """Writes {name: bytes} into `folder`, made if need be."""
    os.makedirs(folder, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def fixture(folder, seed):
    rng = random.Random(seed)

    def noise(n):
        return bytes(rng.getrandbits(8) for _ in range(n))

    exe = bytearray(noise(133600))
    # Readable names, so that a screen can be recognised.
    put_name_records(exe, [b"GUN%02d" % w for w in range(1, WEAPONS + 1)])
    write_files(folder, {
        "murvo.exe": bytes(exe),
        "murvo.dat": noise(20),
        "murvoed.cfg": field_file([(b"AMMO", 1000, 1), (b"POWER", 2000, 2)]),
        "pal.pal": noise(1100),
    })


def main(argv):
    if len(argv) == 4 and argv[1] == "fixture":
        fixture(argv[2], int(argv[3]))
    elif len(argv) >= 3 and argv[1] == "cfg":
        fields = []
        for field in argv[3:]:
            name, offset, size = field.rsplit(":", 2)
            fields.append((name.encode(), int(offset), int(size)))
        with open(argv[2], "wb") as f:
            f.write(field_file(fields))
    elif len(argv) == 5 and argv[1] == "exe":
        exe = bytearray(int(argv[3]))
        put_name_records(exe, [(argv[4] % w).encode() for w in range(1, WEAPONS + 1)])
        with open(argv[2], "wb") as f:
            f.write(bytes(exe))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
