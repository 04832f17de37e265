#!/usr/bin/env bash
# Random whole sessions under the sanitizers, one process per seed, JOBS at
# a time: FRAMES frames in all, shared out over SEEDS seeds. Prints the
# frames spent in each state, every sanitizer report and every broken
# invariant; fails when there is any.
#   scripts/soak.sh BUILD SEEDS FRAMES JOBS
set -uo pipefail
build=${1:?sanitized test build folder}
seeds=${2:-128}
frames=${3:-1000000}
jobs=${4:-4}
out="$build/soak"
rm -rf "$out" && mkdir -p "$out"
per_seed=$(( (frames + seeds - 1) / seeds ))
start=$(date +%s)
seq 1 "$seeds" | xargs -P "$jobs" -I{} sh -c \
  "'$build/vaultmire_soak' {} $per_seed >'$out/seed-{}.out' 2>'$out/seed-{}.err'; echo \$? >'$out/seed-{}.rc'"
seconds=$(( $(date +%s) - start ))

echo "soak: $seeds seeds, $per_seed frames each, $jobs at a time, ${seconds}s"
cat "$out"/seed-*.out | awk '
  /^seed / { frames += $3; sessions += $6 }
  /^state / { per[$2] += $3 }
  END {
    printf "%-18s %10s\n", "state", "frames"
    for (s in per) printf "%-18s %10d\n", s, per[s]
    printf "%-18s %10d  (%d sessions)\n", "total", frames, sessions
  }'
reports=$(grep -l -E "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$out"/seed-*.err 2>/dev/null | wc -l)
broken=$(awk '/^invariants broken/ { n += $3 } END { print n + 0 }' "$out"/seed-*.out)
failed=$(grep -L -x 0 "$out"/seed-*.rc | wc -l)
echo "sanitizer reports: $reports"
echo "broken invariants: $broken"
echo "seeds that failed: $failed"
for f in $(grep -l -E "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$out"/seed-*.err 2>/dev/null | head -3); do
  echo "--- $f"; grep -m 5 -E "ERROR|runtime error|#[0-4] " "$f"
done
grep -h "^broken " "$out"/seed-*.out | head -20
[ "$reports" -eq 0 ] && [ "$broken" -eq 0 ] && [ "$failed" -eq 0 ]
