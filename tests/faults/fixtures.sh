# shellcheck shell=bash
# Small game files for the fault, signal and soak scripts, made from a seed so that a failing
# run can be made again.

# fx_game_files DIR SEED: murvo.dat (20 bytes), murvo.exe (133600 bytes, long enough for the
# weapon slots, the name records and the palette block), murvoed.cfg with two fields (AMMO,
# 1 byte at 1000; POWER, 2 bytes at 2000) and a palette file pal.pal (1100 bytes).
fx_game_files() {
  python3 "$(dirname "${BASH_SOURCE[0]}")/../game_files.py" fixture "$1" "$2"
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
