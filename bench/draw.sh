#!/usr/bin/env bash
# The frame-cost benchmark on the desktops it is judged on: each on an X server of its own,
# with Mesa's software rasteriser. Arguments go to bench_draw (default: --all, five runs).
#   bash bench/draw.sh [--rates|--phases|--paced|--pieces|--all] [--runs N] [--scale weich|scharf]
# `bash bench/draw.sh --paced` gives the table of docs/performance.md: both modes, both
# scales, paced fps, missed frames, longest frame and processor time, on both desktops. The
# load average is printed before each desktop: the figures mean little without it.
set -u
bench=${BENCH_DRAW:-$(dirname "$0")/../build/bench/bench_draw}
[ $# -gt 0 ] || set -- --all
status=0
for desktop in 1920x1080 2560x1440; do
  echo "== desktop $desktop ($(uptime | sed 's/.*load/load/'))"
  LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy \
    xvfb-run -a -s "-screen 0 ${desktop}x24" "$bench" "$@" || status=$?
done
exit "$status"
