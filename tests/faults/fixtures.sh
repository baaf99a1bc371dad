# shellcheck shell=bash
# Small game files for the fault, signal and soak scripts, made from a seed so that a failing
# run can be made again.

# fx_game_files DIR SEED: murvo.dat (20 bytes), murvo.exe (133600 bytes, long enough for the
# weapon slots, the name records and the palette block), murvoed.cfg with two fields (AMMO,
# 1 byte at 1000; POWER, 2 bytes at 2000) and a palette file pal.pal (1100 bytes).
fx_game_files() {
  mkdir -p "$1" || return 1
  python3 - "$1" "$2" <<'PY'
import random, struct, sys
folder, seed = sys.argv[1], int(sys.argv[2])
rng = random.Random(seed)
def put(name, data):
    with open(f"{folder}/{name}", "wb") as f:
        f.write(data)
def noise(n):
    return bytes(rng.getrandbits(8) for _ in range(n))
exe = bytearray(noise(133600))
for w in range(1, 41):  # readable names, so a screen can be recognised
    name = b"GUN%02d" % w
    exe[14 * w + 112233 - 1:14 * w + 112233 - 1 + 14] = bytes([len(name)]) + name.ljust(13, b"\0")
put("murvo.exe", bytes(exe))
put("murvo.dat", noise(20))
fields = [(b"AMMO", 1000, 1), (b"POWER", 2000, 2)]
cfg = b"MURVOED CFG" + bytes([len(fields) + 1])
for name, offset, size in fields:
    cfg += bytes([len(name)]) + name + struct.pack("<i", offset) + bytes([size])
put("murvoed.cfg", cfg)
put("pal.pal", noise(1100))
PY
}

# fx_listing DIR: the names, types and sizes of everything in DIR, to spot stray files.
fx_listing() { (cd "$1" && find . -mindepth 1 -printf '%p %y %s\n' | LC_ALL=C sort); }

# fx_sanitized PROGRAM: true when PROGRAM was built with AddressSanitizer (the build says so
# in MURVO_SANITIZED; without it, the program's symbols tell).
fx_sanitized() {
  case ${MURVO_SANITIZED:-} in
    1 | ON) return 0 ;;
    0 | OFF) return 1 ;;
  esac
  nm "$1" 2>/dev/null | grep -q '__asan_init'
}
