#!/usr/bin/env bash
# Runs every fuzz target for a bounded time from a scratch copy of its seed corpus, so that
# the corpus in the repository stays as it is. Fails when any target finds a crash, a leak or
# a broken invariant; the input that did it is kept in the scratch directory and named.
#   smoke.sh <directory of fuzz binaries> <corpus directory> [seconds per target]
set -u
bin_dir=$1
corpus_dir=$2
seconds=${3:-10}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/murvo-fuzz-smoke.XXXXXX")
status=0
for target in "$bin_dir"/*_fuzz; do
  name=$(basename "$target")
  mkdir -p "$scratch/$name/corpus" "$scratch/$name/found"
  cp "$corpus_dir/$name"/* "$scratch/$name/corpus/" 2>/dev/null
  if "$target" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$scratch/$name/found/" "$scratch/$name/corpus" \
      >"$scratch/$name/log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/$name/log")
    echo "fuzz-smoke: $name: ${runs:-?} runs, nothing found"
  else
    status=1
    echo "fuzz-smoke: $name FAILED; the log and the input are in $scratch/$name" >&2
    grep -E "invariant broken|ERROR|SUMMARY" "$scratch/$name/log" | head -5 >&2
  fi
done
[ "$status" -eq 0 ] && rm -rf "$scratch"
exit "$status"
