#!/usr/bin/env bash
# Random key sequences against the real program in a real terminal (tmux), on random small
# game files: it never crashes (exit status 0, 1 or 130 only, no sanitizer report), never
# hangs (a few rounds of Esc and Enter end every session), and changes the files only where
# and when its actions may (soak_session.py says which).
# Usage: soak_test.sh PROGRAM RUNS [FIRST-RUN]
# Run n uses the seed base + n. The base is fixed, so that a red run repeats as it was;
# MURVO_SOAK_SEED=N chooses another and MURVO_SOAK_SEED=random a new one each time. It is
# printed, and every failure names the command that repeats the failing run alone.
set -u
here=$(realpath "$(dirname "$0")")
source "$here/../tmux_harness.sh"
program=$(realpath "$1")
runs=$2
first=${3:-1}
seed=${MURVO_SOAK_SEED:-4242}
if [[ $seed == random ]]; then seed=$(od -An -N3 -tu4 /dev/urandom | tr -d ' '); fi
[[ $seed =~ ^[0-9]+$ ]] || th_fail "MURVO_SOAK_SEED must be a number or \"random\", not \"$seed\""
command -v strace >/dev/null || th_fail "strace is not installed (Debian package strace)"
strace -o /dev/null true 2>/dev/null || { echo "SKIP: strace cannot trace processes here"; exit 77; }
strace=$(command -v strace)
work=$(mktemp -d "${TMPDIR:-/tmp}/murvo-soak.XXXXXX")
trap 'th_cleanup; rm -rf "$work"' EXIT
echo "soak seed $seed (runs $first to $((first + runs - 1)))"

declare -A tally=()
writes=0
# Keys that were on their way when the program ended reach the shell behind it, where a
# Ctrl-C would end the harness's own script before it records the exit status. The shield
# takes no tty signals (the program installs its own handlers whatever it inherits), marks
# the end at once, and stays a moment for the keys still under way.
cat >"$work/shield" <<'SH'
#!/usr/bin/env bash
trap '' INT QUIT TSTP
marker=$1
shift
"$@"
status=$?
: >"$marker"
sleep 0.3
exit $status
SH
chmod +x "$work/shield"
exited() { [ -e "$work/ended.$run" ]; }

for run in $(seq "$first" $((first + runs - 1))); do
  run_seed=$((seed + run))
  TH_NAME="soak run $run (again: MURVO_SOAK_SEED=$seed soak_test.sh PROGRAM 1 $run)"
  files=$work/files.$run
  mapfile -t keys < <(python3 "$here/soak_session.py" make "$files" "$run_seed")
  # LeakSanitizer cannot run under ptrace; every other sanitizer check does, its report in
  # a file of its own.
  th_start --dir "$files" --env "ASAN_OPTIONS=detect_leaks=0:log_path=$work/sanitizer.$run" \
    --env "UBSAN_OPTIONS=print_stacktrace=1:log_path=$work/sanitizer.$run" -- \
    "$work/shield" "$work/ended.$run" "$strace" -o "$work/trace.$run" -xx -s 1024 -e trace=openat,read,pwrite64 "$program"
  th_wait_row 1 "  MurvoEd 2.05"

  # The keys as they come, now and then with a pause long enough to end an Esc.
  RANDOM=$run_seed
  for token in "${keys[@]}"; do
    exited && break
    case $token in
      key\ *) th_keys "${token#key }" ;;
      text\ *) th_text "${token#text }" ;;
    esac
    [ $((RANDOM % 4)) = 0 ] && sleep 0.06
  done

  # Every place ends after Esc, Esc, Esc, Enter at most three times over.
  for key in $(printf 'Escape Escape Escape Enter %.0s' 1 2 3 4); do
    exited && break
    sleep 0.15
    exited && break
    th_keys "$key"
  done
  deadline=$((SECONDS + 3))
  while ! exited && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
  if ! exited; then
    th_fail "the program did not end after the closing keys (a hang); keys: ${keys[*]}"
  fi
  th_wait_for_file "$TH_DIR/status" "the exit status"
  status=$(cat "$TH_DIR/status")
  case $status in
    0 | 1 | 130) ;;
    *) th_fail "exit status $status (a crash?); keys: ${keys[*]}" ;;
  esac
  th_expect_tty_restored
  tally[$status]=$((${tally[$status]:-0} + 1))
  grep -q '^pwrite64' "$work/trace.$run" && writes=$((writes + 1))
  if compgen -G "$work/sanitizer.$run*" >/dev/null; then
    cat "$work/sanitizer.$run"* >&2
    th_fail "a sanitizer report; keys: ${keys[*]}"
  fi
  if th_screen | grep -q -E 'Sanitizer|runtime error|terminate called|Segmentation|Aborted'; then
    th_fail "a crash report in the terminal; keys: ${keys[*]}"
  fi
  python3 "$here/soak_session.py" check "$files" "$work/trace.$run" ||
    th_fail "the files changed where or when they must not; keys: ${keys[*]}"
  th_cleanup
  rm -rf "$files" "$files.original" "$work/trace.$run"
done
echo "exit statuses: $(for s in "${!tally[@]}"; do printf '%s x%s ' "$s" "${tally[$s]}"; done);" \
  "$writes runs wrote to a game file"
TH_NAME="soak, seed $seed, runs $first to $((first + runs - 1))"
th_pass
