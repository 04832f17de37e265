#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for RUNS inputs each, starting
# from its committed seed corpus; new inputs go to BUILD/corpus/NAME (the
# committed corpus is only read). Prints one line per target and fails when
# any target found a crash or a broken promise.
#   scripts/fuzz.sh BUILD RUNS
set -uo pipefail
build=${1:?fuzz build folder}
runs=${2:-1000000}
root=$(cd "$(dirname "$0")/.." && pwd)
# The inputs are written as settings files thousands of times a second: keep
# them off the disk (ext4 flushes a rewritten file on close).
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
status=0
printf '%-10s %10s %10s %9s %8s  %s\n' target runs seconds "runs/s" corpus result
for binary in "$build"/fuzz_*; do
  [ -f "$binary" ] && [ -x "$binary" ] || continue
  name=${binary##*/fuzz_}
  work="$build/corpus/$name"
  mkdir -p "$work" "$build/crashes" "$build/logs"
  log="$build/logs/$name.log"
  start=$(date +%s.%N)
  # Inputs up to 4 KB: every cell of a map goes through the same code, so its
  # first cells cover the reader, and a run stays fast.
  "$binary" -runs="$runs" -max_len=4096 -print_final_stats=1 -artifact_prefix="$build/crashes/$name-" \
    "$work" "$root/tests/fuzz/corpus/$name" >"$log" 2>&1
  rc=$?
  end=$(date +%s.%N)
  done_runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')
  rate=$(awk -v n="${done_runs:-0}" -v s="$seconds" 'BEGIN { printf "%d", (s > 0 ? n / s : 0) }')
  size=$(ls "$work" | wc -l)
  result=ok
  if [ $rc -ne 0 ]; then
    result="FAILED (see $log)"
    status=1
  fi
  printf '%-10s %10s %10s %9s %8s  %s\n' "$name" "${done_runs:-0}" "$seconds" "$rate" "$size" "$result"
done
exit $status
