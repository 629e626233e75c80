#!/bin/bash
# The editor's three verdicts, one level file each, on a virtual X display with a screenshot
# each: a level a run wins (green, "Gewinnbar" and the path), one the rules prove lost (red,
# "Nicht gewinnbar" with the gap that no jump crosses) and one the proof cannot decide (amber,
# "Unentschieden": a gap after a short run-up that only a pad pushed with Up might cross).
#
#   tools/verdict_session.sh [build folder] [screenshot folder]
#
# Needs Xvfb, xdotool and ImageMagick's import or Debian's python3-pil. Settings and levels
# live in a temporary home, so the user's own are never touched.
set -euo pipefail

BUILD=${1:-build}
SHOTS=${2:-verdict-shots}
EDIT=$(realpath "$BUILD/bin/tarvel-edit")

SESSION="verdict session"
# shellcheck source=tools/session_lib.sh
source "$(dirname "$0")/session_lib.sh"

# A level file: its name, gravity and lane 4 (lanes 1 to 7 alike, lane 0 as long).
level() {
    local file=$HOME_DIR/$1.tvl lane=$3
    {
        printf 'Nam=%s\r\nGrav=%s\r\nBgImg=1\r\n' "$1" "$2"
        printf 'Line0=%s\r\n' "$(printf '%*s' ${#lane} '' | tr ' ' '.')"
        for k in 1 2 3 4 5 6 7; do printf 'Line%s=%s\r\n' "$k" "$lane"; done
    } >"$file"
    echo "$file"
}
# Opens the file in the editor, waits for the verdict's colour and takes the screenshot.
verdict() {
    "$EDIT" "$1" >"$HOME_DIR/edit.log" 2>&1 &
    APP_PID=$!
    local editor
    editor=$(wait_for_window "tarvel-edit")
    xdotool windowmove "$editor" 0 0 windowsize "$editor" 1000 760
    wait_for_verdict "$2"
    shot "$3"
    kill "$APP_PID"
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=""
}

start_display
verdict "$(level Sprung 5 GGGGggggggggGGG...........GGGG)" 1a8a2a winnable
verdict "$(level Zu-weit 5 GGGGggggggggGGG.............GGGG)" c0201a not-winnable
verdict "$(level Kurzer-Anlauf 5 GGGGG.......GGGG)" b36b00 undecided
say "done"
