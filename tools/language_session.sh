#!/bin/bash
# A newcomer's tour of every window in one language on a virtual X display, driven by xdotool,
# with a screenshot per step: the display-mode dialog, the start screen, the level selection, a
# run with the console's help open, the options and the info screen, tunewick and the editor.
#
#   LANG=en_US.UTF-8 tools/language_session.sh [build folder] [screenshot folder]
#
# The language comes from the environment as for any start (LANG, LC_ALL, LANGUAGE, ...).
# Needs Xvfb and xdotool; ImageMagick's import or python3-pil for the screenshots. Settings and
# levels live in a temporary home.
set -euo pipefail

BUILD=${1:-build}
SHOTS=${2:-language-shots}
TARVEL=$(realpath "$BUILD/bin/tarvel")
TUNEWICK=$(realpath "$BUILD/bin/tunewick")
EDIT=$(realpath "$BUILD/bin/tarvel-edit")

SESSION=language
# shellcheck source=tools/session_lib.sh
source "$(dirname "$0")/session_lib.sh"
start_display
say "LANG=${LANG:-} LC_ALL=${LC_ALL:-} LANGUAGE=${LANGUAGE:-}"

# Coordinates on the 1024 x 768 picture: virtual units x 1.6 (the start screen's bands).
MID_X=512
START_Y=360
OPTIONS_Y=440
END_Y=520
INFO_Y=680

"$TARVEL" >"$HOME_DIR/tarvel.log" 2>&1 &
APP_PID=$!
dialog=$(wait_for_window "^Tarvel - ")
sleep 1
shot dialog
eval "$(xdotool getwindowgeometry --shell "$dialog")"
click $((X + 60)) $((Y + 15))
sleep 0.5
click $((X + WIDTH - 60)) $((Y + HEIGHT - 18))
wait_for_window "^tarvel$" >/dev/null
xdotool mousemove $MID_X $START_Y
sleep 2
shot start-screen

click $MID_X $START_Y
sleep 2
xdotool mousemove 1000 700
press F1 # on the first level: its solution, so no note; Esc back at once
sleep 1
press Escape
sleep 2
shot level-selection

press Return
sleep 2
press Home
sleep 1
xdotool type --delay 120 "hello"
press Return
sleep 1
shot run-console-unknown
xdotool type --delay 120 "help"
press Return
sleep 1.5
shot run-console-help
press End
sleep 0.5
press Escape
sleep 3
press Escape
sleep 1.5

click $MID_X $OPTIONS_Y
sleep 2
shot options
click 536 720 # the cancel button, virtual (335, 450)
sleep 1.5
click $MID_X $INFO_Y
sleep 2
shot info
press Escape
sleep 1.5
click $MID_X $END_Y
wait_for_exit

"$TUNEWICK" >"$HOME_DIR/tunewick.log" 2>&1 &
APP_PID=$!
wait_for_window "." >/dev/null
sleep 1.5
shot tunewick
kill "$APP_PID"
wait_for_exit

"$EDIT" >"$HOME_DIR/edit.log" 2>&1 &
APP_PID=$!
edit=$(wait_for_window "tarvel-edit")
xdotool windowsize "$edit" 1000 740
sleep 6
shot editor
# The second menu of the bar (there is no window manager: the window sits at the top left).
xdotool mousemove --window "$edit" 56 8 click 1
sleep 1.5
shot editor-menu
xdotool key Escape
kill "$APP_PID"
wait_for_exit
say "done: $step steps, their screenshots in $SHOTS"
