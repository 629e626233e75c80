#!/bin/bash
# The peak memory of reading a replay of 16 and 78 MB, in both shapes (bench/replay_memory.cpp),
# and of `tarvel-levelcheck --verify` on them (reading, then playing until the run leaves the
# made-up recording); then the largest replay the reader takes (256 MiB) read under a 4 GB
# address limit; last the replay viewer on a real run of a 100,000-row level whose replay
# takes about 101 MB (some 4 h 40 min of game time): reading it, the opening pass with its seek
# snapshots, and jumps. Run it from the source folder after building: bash
# bench/replay_memory.sh [build folder].
set -euo pipefail
build=${1:-build}
bench=$build/bench/bench_replay_memory
checker=$build/bin/tarvel-levelcheck
hash=$("$build/bin/tarvel-level-hashes" | awk -F '\t' '$1 == "Level 1" { print $2 }')
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for mb in 16 78; do
    for shape in frames waits; do
        file=$work/$shape-$mb.tvr
        "$bench" make "$file" "$mb" "$shape" "$hash"
        "$bench" read "$file"
        # The made-up frames are not a run: the checker leaves them in frame 0 (status 1).
        peak=$( (/usr/bin/time -f %M "$checker" --verify "$file" || true) 2>&1 >/dev/null |
            tail -n 1)
        echo "  tarvel-levelcheck --verify: peak resident $((peak / 1000)) MB"
        rm -f "$file"
    done
done

# About 264 MB of played frames, just under the limit of 256 MiB, under a 4 GB address limit.
file=$work/largest.tvr
"$bench" make "$file" 258 frames "$hash"
(ulimit -v 4194304 && "$bench" read "$file")
rm -f "$file"

# The viewer on a run of about 101 MB: the replay, its timeline and snapshots together.
file=$work/viewer.tvr
"$bench" run "$file" 101
"$bench" view "$file"
