#!/bin/bash
# A newcomer's tour of every window in one language on a virtual X display, driven by xdotool,
# with a screenshot per step: the display-mode dialog, the start screen, the level selection, a
# run with the console's help open, the options and the info screen, tunewick and the editor.
#
#   LANG=en_US.UTF-8 tools/language_session.sh [build folder] [screenshot folder]
#
# The language comes from the environment as for any start (LANG, LC_ALL, LANGUAGE, ...).
# Needs Xvfb, xdotool and Debian's python3-pil (the screenshots). Settings and levels live in a temporary home.
set -euo pipefail

BUILD=${1:-build}
SHOTS=${2:-language-shots}
TARVEL=$(realpath "$BUILD/src/frontend/tarvel")
TUNEWICK=$(realpath "$BUILD/src/musicsettings/tunewick")
EDIT=$(realpath "$BUILD/src/editor/tarvel-edit")
mkdir -p "$SHOTS"
SHOTS=$(realpath "$SHOTS")

HOME_DIR=$(mktemp -d)
XVFB_PID=""
APP_PID=""
cleanup() {
    [[ -n $APP_PID ]] && kill "$APP_PID" 2>/dev/null || true
    [[ -n $XVFB_PID ]] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$HOME_DIR"
}
trap cleanup EXIT

step=0
say() { echo "language: $*"; }
fail() {
    echo "language: FAILED: $*" >&2
    exit 1
}
shot() {
    step=$((step + 1))
    local file
    file=$(printf '%s/%02d-%s.png' "$SHOTS" "$step" "$1")
    /usr/bin/python3 -c "from PIL import ImageGrab; ImageGrab.grab(xdisplay='$DISPLAY').save('$file')"
    say "screenshot $file"
}
click() {
    xdotool mousemove "$1" "$2"
    sleep 0.3
    xdotool mousedown 1
    sleep 0.2
    xdotool mouseup 1
}
# shellcheck source=tools/session_lib.sh
source "$(dirname "$0")/session_lib.sh"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$HOME_DIR/display" 2>/dev/null &
XVFB_PID=$!
for _ in $(seq 50); do
    [[ -s $HOME_DIR/display ]] && break
    sleep 0.1
done
[[ -s $HOME_DIR/display ]] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$HOME_DIR/display")"
export XDG_CONFIG_HOME="$HOME_DIR/config"
export XDG_DATA_HOME="$HOME_DIR/data"
export SDL_AUDIODRIVER=dummy
export LIBGL_ALWAYS_SOFTWARE=1
export QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
say "Xvfb on $DISPLAY, LANG=${LANG:-} LC_ALL=${LC_ALL:-} LANGUAGE=${LANGUAGE:-}"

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
