"""What the game files must hold after a run whose N-th call of one system call failed.

Reads the log of a clean run (strace -xx -s 1000000, one traced process) and replays on the
original files every write that came before that call; the failing call itself writes
nothing. Compares the result with the files of the faulty run and prints every difference.

Usage: strace_image.py LOG SYSCALL N ORIGINAL_DIR RESULT_DIR FILE...
       (SYSCALL N = "all 0" replays every write: the clean run's own outcome)
Exit status 0 when all files match.
"""
import re
import sys

CALL = re.compile(r'^(\w+)\((.*)\)\s+=\s+(-?\d+)')
WRITE = re.compile(r'^(\d+), "((?:\\x[0-9a-f]{2})*)", (\d+), (\d+)$')
OPEN = re.compile(r'^AT_FDCWD, "([^"]*)", ')


def unhex(text):
    return bytes.fromhex(text.replace("\\x", ""))


def replay(log, syscall, nth):
    names, writes, seen = {}, [], 0
    for line in open(log, encoding="ascii", errors="replace"):
        call = CALL.match(line)
        if not call:
            continue
        name, args, result = call.group(1), call.group(2), int(call.group(3))
        if name == syscall:
            seen += 1
            if seen == nth:
                return writes
        if name == "openat" and result >= 0:
            names[result] = unhex(OPEN.match(args).group(1)).decode("latin-1")
        elif name == "pwrite64" and result > 0:
            fd, data, _, offset = WRITE.match(args).groups()
            data = unhex(data)[:result]
            writes.append((names[int(fd)], int(offset), data))
    if syscall != "all":
        sys.exit(f"the clean run made fewer than {nth} {syscall} calls")
    return writes


def main():
    log, syscall, nth, original, result = sys.argv[1:6]
    files = sys.argv[6:]
    images = {f: bytearray(open(f"{original}/{f}", "rb").read()) for f in files}
    for name, offset, data in replay(log, syscall, int(nth)):
        image = images[name]
        if len(image) < offset + len(data):
            image.extend(b"\0" * (offset + len(data) - len(image)))
        image[offset:offset + len(data)] = data
    ok = True
    for f in files:
        got = open(f"{result}/{f}", "rb").read()
        if got != bytes(images[f]):
            ok = False
            diff = [i for i in range(max(len(got), len(images[f])))
                    if got[i:i + 1] != images[f][i:i + 1]]
            print(f"{f}: {len(diff)} bytes differ (length {len(got)}, expected "
                  f"{len(images[f])}), first at 0-based offset {diff[0]}")
    sys.exit(0 if ok else 1)


main()
