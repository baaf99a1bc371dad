"""Random game files and key sequences for the terminal soak, and the checks after a run.

  soak_session.py make DIR SEED    writes the game files into DIR, a copy of them into
                                   DIR.original, and prints the keys, one tmux token a line
                                   ("key NAME" or "text TEXT")
  soak_session.py check DIR LOG    checks the files against DIR.original, using the strace
                                   log of the run (reads of the terminal, writes to files)

The checks: murvoed.cfg and the palette file never change; murvo.dat only at 0-based
offsets 14 and 15; murvo.exe only inside the weapon slots and the palette block, each
group of weapon-slot writes only after a y or Y and an Enter were typed since the last one.
"""
import os
import random
import re
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from game_files import (NAME_RECORDS, NAME_SIZE, PALETTE_BLOCK, PALETTE_BLOCK_SIZE,  # noqa: E402
                        field_file, fields_of, put_name_records, slot_offsets,
                        write_files)

PALETTE = range(PALETTE_BLOCK - 1, PALETTE_BLOCK - 1 + PALETTE_BLOCK_SIZE)
EXE_SIZE = 133600


def make(folder, seed):
    rng = random.Random(seed)
    exe = bytearray(rng.getrandbits(8) for _ in range(EXE_SIZE))
    put_name_records(exe, [bytes(rng.choice(b"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ")
                                 for _ in range(rng.randint(0, 13))) for _ in range(40)])
    fields = []
    for _ in range(rng.randint(0, 5)):
        kind = rng.random()
        if kind < 0.15:
            fields.append((b"NAME", NAME_RECORDS, NAME_SIZE))
        else:
            size = rng.choice([0, 1, 1, 2, 2, 4, 4, 3, 8])
            fields.append((bytes(rng.choice(b"ABCDEFGHIJ") for _ in range(rng.randint(0, 12))),
                           rng.randint(1, 100000), size))
    # One time in ten the file announces one entry more than it holds: the load stops.
    cfg = field_file(fields, count=len(fields) + 2 if rng.random() < 0.1 else None)
    files = {
        "murvo.exe": bytes(exe),
        "murvoed.cfg": cfg,
        "pal.pal": bytes(rng.getrandbits(8) for _ in range(1100)),
    }
    if rng.random() < 0.8:
        files["murvo.dat"] = bytes(rng.getrandbits(8) for _ in range(rng.randint(0, 40)))
    write_files(folder, files)
    shutil.copytree(folder, folder + ".original")

    keys = ["Up", "Down", "Enter"] * 4 + ["Escape"] * 2 + [
        "Left", "Right", "Home", "End", "BSpace", "DC", "Tab", "PageUp", "PageDown", "F1",
        "C-Left", "M-a", "IC"]
    for _ in range(rng.randint(5, 45)):
        pick = rng.random()
        if pick < 0.55:
            print("key", rng.choice(keys))
        elif pick < 0.65:
            print("text", rng.choice(["y", "Y", "n", "yes"]))
        elif pick < 0.8:
            print("text", ("-" if rng.random() < 0.2 else "") + str(rng.randint(0, 10 ** rng.randint(1, 11))))
        elif pick < 0.87:
            print("text", rng.choice(["pal.pal", "PAL.PAL", "nosuch.pal", "a*b", ""]) or "x")
        elif pick < 0.89:
            print("key", "C-c")
        else:
            print("text", "".join(chr(rng.randint(33, 126)) for _ in range(rng.randint(1, 5))))


CALL = re.compile(r'^(\w+)\((\d+|AT_FDCWD), "((?:\\x[0-9a-f]{2})*)"(?:, (\d+), (\d+))?.*=\s+(-?\d+)')


def unhex(text):
    return bytes.fromhex(text.replace("\\x", ""))


def check(folder, log):
    problems = []
    original = folder + ".original"
    for name in ("murvoed.cfg", "pal.pal"):
        if open(f"{original}/{name}", "rb").read() != open(f"{folder}/{name}", "rb").read():
            problems.append(f"{name} changed")
    cfg = open(f"{original}/murvoed.cfg", "rb").read()
    slot_bytes = slot_offsets(fields_of(cfg))

    dat_before = open(f"{original}/murvo.dat", "rb").read() if os.path.exists(f"{original}/murvo.dat") else None
    if os.path.exists(f"{folder}/murvo.dat"):
        dat = open(f"{folder}/murvo.dat", "rb").read()
        before = dat_before or b""
        allowed_length = {len(before), max(len(before), 16)}
        if len(dat) not in allowed_length:
            problems.append(f"murvo.dat is {len(dat)} bytes long, was {len(before)}")
        for i in range(min(len(dat), len(before))):
            if dat[i] != before[i] and i not in (14, 15):
                problems.append(f"murvo.dat changed at offset {i}")
                break
        if any(dat[i] for i in range(len(before), min(len(dat), 14))):
            problems.append("murvo.dat grew with bytes other than the gap's zeros")
    elif dat_before is not None:
        problems.append("murvo.dat vanished")

    exe_before = open(f"{original}/murvo.exe", "rb").read()
    exe = open(f"{folder}/murvo.exe", "rb").read()
    if len(exe) != len(exe_before):
        problems.append(f"murvo.exe is {len(exe)} bytes long, was {len(exe_before)}")
    for i in range(min(len(exe), len(exe_before))):
        if exe[i] != exe_before[i] and i not in slot_bytes and i not in PALETTE:
            problems.append(f"murvo.exe changed at offset {i}, outside every slot and the palette")
            break

    # Weapon-slot writes come in groups between reads of the keyboard; each group needs a
    # y or Y and then an Enter among the keys read since the group before.
    names, typed, since_group, in_group = {}, b"", b"", False
    for line in open(log, encoding="ascii", errors="replace"):
        call = CALL.match(line)
        if not call:
            continue
        name, fd, data, _, offset, result = call.groups()
        result = int(result)
        if name == "openat" and result >= 0:
            names[result] = unhex(data).decode("latin-1")
        elif name == "read" and fd == "0" and result > 0:
            since_group += unhex(data)[:result]
            in_group = False
        elif name == "pwrite64" and names.get(int(fd)) == "murvo.exe":
            start = int(offset)
            if start in PALETTE:
                continue
            if not in_group:
                answer = re.search(rb"[yY].*\r", since_group, re.S)
                if not answer:
                    problems.append(f"murvo.exe written at {start} with no y/Y and Enter typed "
                                    f"before it (keys since the last apply: {since_group!r})")
                since_group, in_group = b"", True
    for problem in problems:
        print(problem)
    sys.exit(1 if problems else 0)


if sys.argv[1] == "make":
    make(sys.argv[2], int(sys.argv[3]))
else:
    check(sys.argv[2], sys.argv[3])
