#!/bin/bash
# Makes assets/figures/figures.txt, the stars and medal times the level selection shows for
# each built-in level: the simulated players (src/levelcheck/difficulty.h) play every built-in
# level at 25 ms a frame, as the solutions are played, and each line holds the level's name,
# its content hash, the frame time, the stars, the gold, silver and bronze times in
# milliseconds and, for each medal, the keys of a simulated winning run at least that fast
# (tab apart; "-" where no simulated player won the level).
#
#   tools/make_figures.sh [build folder]
#
# Run it after a level, the run's rules or the simulated players changed; the figures test
# tells when it is due. When the players or the rules for stars and medals changed, raise
# FiguresCache::kMeasure (src/replay/figures_cache.h) too, so that the figures cached for the
# players' own levels are measured anew.
set -euo pipefail

cd "$(dirname "$0")/.."
BUILD=${1:-build}
OUT=assets/figures/figures.txt
FIGURES="$BUILD/bin/tarvel-level-figures"
HASHES="$BUILD/bin/tarvel-level-hashes"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Exits non-zero (and so does this script) when a level could not be measured.
"$FIGURES" >"$work/figures"

levels=$("$HASHES" | wc -l)
lines=$(grep -vc '^#' "$work/figures")
if [ "$levels" -ne "$lines" ]; then
    echo "make_figures: $lines lines for $levels levels" >&2
    exit 1
fi
mkdir -p "$(dirname "$OUT")"
mv "$work/figures" "$OUT"
echo "$OUT: the figures of $lines levels"
