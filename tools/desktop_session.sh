#!/bin/bash
# Every screen of the game on a 16:10 desktop of 1280 x 800 on a virtual X display, driven by
# xdotool, with a screenshot per step: the first start's dialog (which offers the desktop's own
# mode), the start screen, the level selection, a run with the console's help, a run with the
# colour aid (console farbhilfe=1) on a course with all its floors, the options and the info
# screen with the aid's marks. For checking by eye that the smallest text stays readable.
#
#   tools/desktop_session.sh [build folder] [screenshot folder]
#
# Needs Xvfb and xdotool; ImageMagick's import or python3-pil for the screenshots. Settings and
# levels live in a temporary home.
set -euo pipefail

BUILD=${1:-build}
SHOTS=${2:-desktop-shots}
TARVEL=$(realpath "$BUILD/bin/tarvel")

SESSION=desktop
SESSION_SCREEN=1280x800x24
# shellcheck source=tools/session_lib.sh
source "$(dirname "$0")/session_lib.sh"
start_display

# "Level 1" of the player's own, over the built-in one the selection opens on: the four floors
# the colour aid marks, beside their plain look-alikes.
mkdir -p "$XDG_DATA_HOME/tarvel/levels"
n=0
{
    printf 'Grav=5\r\nBgImg=1\r\nLine0=%s\r\n' "$(printf '.%.0s' $(seq 60))"
    for lane in xxxxrrxxRRxxrrxxRRxxrrxxRRxxxx ggxxGGxxggxxGGxxggxxGGxxxxxxxx bbxxBBxxbbxxBBxxbbxxBBxxxxxxxx \
        xxxxOOxxxxxxOOxxxxxxOOxxxxxxxx xxggxxbbxxrrxxOOxxggxxbbxxxxxx xxbbrrOOggxxbbrrOOggxxbbrrxxxx \
        xxRRGGBBxxrrgbOxxrrggbbOOxxxxx; do
        printf 'Line%d=%s%s\r\n' $((++n)) "$lane" "$lane"
    done
} >"$XDG_DATA_HOME/tarvel/levels/Level 1.tvl"

# The start screen's bands in virtual units x 2 across and x 5/3 down.
MID_X=640
START_Y=375
OPTIONS_Y=458
END_Y=542
INFO_Y=708

"$TARVEL" >"$HOME_DIR/tarvel.log" 2>&1 &
APP_PID=$!
dialog=$(wait_for_window "^Tarvel - ")
sleep 1
eval "$(xdotool getwindowgeometry --shell "$dialog")"
click $((X + 60)) $((Y + 15))
sleep 0.5
shot dialog
click $((X + WIDTH - 60)) $((Y + HEIGHT - 18))
wait_for_window "^tarvel$" >/dev/null
xdotool mousemove $MID_X $START_Y
sleep 2
shot start-screen

click $MID_X $START_Y
sleep 2
xdotool mousemove 1200 760
sleep 1
shot level-selection

press Return
sleep 2
press Home
sleep 1
xdotool type --delay 120 "help"
press Return
sleep 1.5
shot run-console-help
xdotool type --delay 120 "farbhilfe=1"
press Return
sleep 0.5
press End
sleep 1.5
shot run-colour-aid
press Escape
sleep 3
press Escape
sleep 1.5

click $MID_X $OPTIONS_Y
sleep 2
shot options
click 670 750 # the cancel button, virtual (335, 450)
sleep 1.5
click $MID_X $INFO_Y
sleep 2
shot info-colour-aid
press Escape
sleep 1.5
click $MID_X $END_Y
wait_for_exit
say "done: $step steps, their screenshots in $SHOTS"
