#!/bin/bash
# The editor's difficulty line and heat strip on a virtual X display, with a screenshot: a
# level with a long jump and a tight landing, where the simulated players fall.
#
#   tools/difficulty_session.sh [build folder] [screenshot folder]
#
# Needs Xvfb, xdotool and ImageMagick's import or Debian's python3-pil. Settings and levels
# live in a temporary home, so the user's own are never touched.
set -euo pipefail

BUILD=${1:-build}
SHOTS=${2:-difficulty-shots}
EDIT=$(realpath "$BUILD/bin/tarvel-edit")

SESSION="difficulty session"
# shellcheck source=tools/session_lib.sh
source "$(dirname "$0")/session_lib.sh"

file=$HOME_DIR/Sprungfolge.tvl
lane=GGGGGGGGGGGG.........GGGGG........GGGGGGGG
{
    printf 'Nam=Sprungfolge\r\nGrav=5\r\nBgImg=1\r\n'
    printf 'Line0=%s\r\n' "$(printf '%*s' ${#lane} '' | tr ' ' '.')"
    for k in 1 2 3 4 5 6 7; do printf 'Line%s=%s\r\n' "$k" "$lane"; done
} >"$file"

start_display
"$EDIT" "$file" >"$HOME_DIR/edit.log" 2>&1 &
APP_PID=$!
editor=$(wait_for_window "tarvel-edit")
xdotool windowmove "$editor" 0 0 windowsize "$editor" 1000 760
# The proof, then the players' measure after it.
sleep 25
shot difficulty
kill "$APP_PID"
wait "$APP_PID" 2>/dev/null || true
APP_PID=""
say "done"
