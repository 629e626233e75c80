#!/usr/bin/env bash
# How long the level checker takes to show every built-in level winnable at 10, 25 and 40 ms
# per frame (100, 40 and 25 frames per second). Target: at most 60 seconds in all on a
# machine with two cores. Run after a build:
#     bench/levelcheck_all.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
checker="$build/bin/tarvel-levelcheck"
if [ ! -x "$checker" ]; then
  echo "no checker at $checker: build the target tarvel-levelcheck first" >&2
  exit 2
fi
report=$(mktemp)
trap 'rm -f "$report"' EXIT

start=$(date +%s.%N)
status=0
"$checker" --all 10 25 40 > "$report" || status=$?
end=$(date +%s.%N)

levels=$(grep -c -v '^ ' "$report")
checks=$(grep -c ' ms: ' "$report")
failed=$(grep -c 'not winnable' "$report" || true)
seconds=$(echo "$end - $start" | bc)
echo "levels: $levels, checks: $checks, not winnable: $failed"
echo "processors: $(nproc)"
printf 'time: %.1f s (target: at most 60 s)\n' "$seconds"
if [ "$status" -ne 0 ]; then
  grep -B1 'not winnable' "$report" >&2
  exit "$status"
fi
if [ "$(echo "$seconds > 60" | bc)" -eq 1 ]; then
  echo "slower than the target" >&2
  exit 1
fi
