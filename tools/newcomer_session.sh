#!/bin/bash
# A newcomer's first session with the real program on a virtual X display, driven by xdotool,
# with a screenshot per step:
#   the display-mode dialog of a first start, a mode chosen, the start screen, the level
#   selection, a level of the player's own (in the user's level folder) won by holding Up, the
#   next level selected, Esc back to the start screen, "ENDE"; then a second start that goes
#   straight to the start screen.
#
#   tools/newcomer_session.sh [build folder] [screenshot folder]
#
# NEWCOMER_KEYS=tap sends each key as `xdotool key` does (down and up at once, as on-screen
# keyboards, remote desktops and macro tools do) instead of holding it for 0.2 s.
#
# Needs Xvfb and xdotool; ImageMagick's import or python3-pil for the screenshots (without
# either, none are taken). Settings and levels live in a temporary home, so the user's own are never touched.
set -euo pipefail

BUILD=${1:-build}
SHOTS=${2:-newcomer-shots}
TARVEL=$(realpath "$BUILD/bin/tarvel")

SESSION=newcomer
# shellcheck source=tools/session_lib.sh
source "$(dirname "$0")/session_lib.sh"
start_display
mkdir -p "$XDG_DATA_HOME/tarvel/levels"

# A level of the player's own: boosters all the way, 30 rows; holding Up wins it.
lane() { printf "%${2}s" "" | tr ' ' "$1"; }
{
    printf 'Grav=5\r\nBgImg=2\r\n'
    printf 'Line0=%s\r\n' "$(lane . 30)"
    for k in 1 2 6 7; do printf 'Line%d=%s\r\n' "$k" "$(lane G 30)"; done
    for k in 3 4 5; do printf 'Line%d=%s\r\n' "$k" "$(lane g 30)"; done
} >"$XDG_DATA_HOME/tarvel/levels/Erster Lauf.tvl"

# Coordinates on the 1024 x 768 picture: virtual units x 1.6.
MID_X=512
START_Y=360 # the start band, virtual y 225
ENDE_Y=520  # the end band, virtual y 325

# --- First start: nothing stored, so the dialog asks for a mode --------------------------
"$TARVEL" >"$HOME_DIR/first.log" 2>&1 &
APP_PID=$!
dialog=$(wait_for_window "Grafikmodus")
sleep 1
shot dialog
eval "$(xdotool getwindowgeometry --shell "$dialog")"
# The first entry of the mode list, then the start button.
click $((X + 60)) $((Y + 15))
sleep 0.5
shot mode-chosen
click $((X + WIDTH - 60)) $((Y + HEIGHT - 18))

wait_for_window "^tarvel$" >/dev/null
[[ -z $(window "Grafikmodus") ]] || fail "the dialog is still shown"
xdotool mousemove $MID_X $START_Y
sleep 2
shot start-screen

click $MID_X $START_Y
sleep 1.5
shot level-selection

# The own level comes after the 26 built-in ones: one step back from the first entry.
xdotool mousemove 1000 700
press Left
sleep 3
shot own-level-selected

press Return
sleep 1
xdotool keydown Up
sleep 2.5
shot running
sleep 6
xdotool keyup Up
# The win fanfare and the zoom into the background, then the selection again.
sleep 5
shot next-level-selected

# The won run has its best time: Enter reached the selection and the run was played.
grep -q '"Erster Lauf"' "$XDG_DATA_HOME/tarvel/records.json" 2>/dev/null ||
    fail "the own level has no best time: the run was not played"
say "the own level was won and timed"

press Escape
sleep 1
xdotool mousemove $MID_X $ENDE_Y
sleep 1
shot start-screen-again
click $MID_X $ENDE_Y
wait_for_exit
stored=$(grep -o '"Default": *"[^"]*"' "$XDG_CONFIG_HOME/Tarvel/settings.json" || true)
[[ -n $stored ]] || fail "no display mode stored"
say "stored $stored"

# --- Second start: the stored mode, no dialog ----------------------------------------------
"$TARVEL" >"$HOME_DIR/second.log" 2>&1 &
APP_PID=$!
wait_for_window "^tarvel$" >/dev/null
[[ -z $(window "Grafikmodus") ]] || fail "the dialog came back"
xdotool mousemove $MID_X $ENDE_Y
sleep 2
shot second-start
click $MID_X $ENDE_Y
wait_for_exit
say "done: $step steps, their screenshots in $SHOTS"
