#!/bin/bash
# Makes assets/solutions/solutions.txt, the winning run the game shows for each built-in level
# (F1 in the level selection): the level checker searches every built-in level at 25 ms a frame,
# and each line holds the level's name, its content hash, the frame time and the keys, tab
# apart. 25 ms is what the game keeps up with on a 60 Hz display with vsync, so a solution
# plays at its recorded pace there; every built-in level is winnable at it.
#
# The checker finds a winning run, not the fastest, and F1's solution is to be worth gold: where
# assets/figures/figures.txt (tools/make_figures.sh, run first) has a simulated player's run
# within the gold time of the same level content at the same frame time, in fewer frames than the
# checker's, that run is the solution instead.
#
#   tools/make_solutions.sh [build folder]
#
# Run it after a level or the run's rules changed; the solutions test tells when it is due.
set -euo pipefail

cd "$(dirname "$0")/.."
BUILD=${1:-build}
MS=25
OUT=assets/solutions/solutions.txt
CHECKER="$BUILD/bin/tarvel-levelcheck"
HASHES="$BUILD/bin/tarvel-level-hashes"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$HASHES" >"$work/hashes"
# Exits non-zero (and so does this script) when a level is not shown winnable.
"$CHECKER" --jobs "${JOBS:-2}" --all "$MS" >"$work/runs"

{
    printf '# The solutions of the built-in levels, made by tools/make_solutions.sh.\n'
    printf '# level\tcontent hash\tms per frame\tkeys held, as the level checker prints them\n'
    awk -v ms="$MS" '
        FNR == NR { split($0, f, "\t"); hash[f[1]] = f[2]; next }
        /^[^ ]/ { name = $0; next }
        /^    keys: / {
            if (!(name in hash)) { print "no hash for " name > "/dev/stderr"; exit 1 }
            printf "%s\t%s\t%s\t%s\n", name, hash[name], ms, substr($0, 11)
        }' "$work/hashes" "$work/runs"
} >"$work/solutions"

# The faster of the checker's run and the figures' gold run (field 8), counted in frames.
awk -F '\t' -v OFS='\t' '
    function frames(keys,    n, i, runs, total) {
        n = split(keys, runs, " ")
        total = 0
        for (i = 1; i <= n; ++i) total += runs[i] + 0
        return total
    }
    FNR == NR { if ($0 !~ /^#/ && $8 != "-") gold[$2 "\t" $3] = $8; next }
    /^#/ { print; next }
    {
        key = $2 "\t" $3
        if ((key in gold) && frames(gold[key]) < frames($4)) $4 = gold[key]
        print
    }' assets/figures/figures.txt "$work/solutions" >"$work/faster"
mv "$work/faster" "$work/solutions"

levels=$(wc -l <"$work/hashes")
lines=$(grep -vc '^#' "$work/solutions")
if [ "$levels" -ne "$lines" ]; then
    echo "make_solutions: $lines solutions for $levels levels" >&2
    exit 1
fi
mv "$work/solutions" "$OUT"
echo "$OUT: $lines solutions at $MS ms a frame"
