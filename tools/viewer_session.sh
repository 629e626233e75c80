#!/bin/bash
# The replay viewer as a player meets it, on a virtual X display driven by xdotool, with a
# screenshot per step: a replay of a built-in level's solution opened with "tarvel --replay",
# paused, stepped a frame back and forward, sped up, a jump by a click on the bar; then a level
# won by its solution kept as the best run, and R in the level selection plays it back.
#
#   tools/viewer_session.sh [build folder] [screenshot folder]
#
# Needs Xvfb and xdotool; ImageMagick's import or python3-pil for the screenshots (without
# either, none are taken). Settings and replays live in a temporary home, so the user's own are never touched.
set -euo pipefail

BUILD=${1:-build}
SHOTS=${2:-viewer-shots}
TARVEL=$(realpath "$BUILD/bin/tarvel")
CHECKER=$(realpath "$BUILD/bin/tarvel-levelcheck")
SOLUTIONS=$(realpath "$(dirname "$0")/../assets/solutions/solutions.txt")

SESSION=viewer
# shellcheck source=tools/session_lib.sh
source "$(dirname "$0")/session_lib.sh"
start_display
mkdir -p "$XDG_CONFIG_HOME/Tarvel"
# The display's one mode is stored, so no dialog asks for it.
printf '{"DisplayMode":{"Default":"1024x768, 32 Bit"}}' >"$XDG_CONFIG_HOME/Tarvel/settings.json"

# The solution of a built-in level as a replay file, as the checker saves it.
replay_of() {
    grep -P "^$1\t" "$SOLUTIONS" | cut -f4 >"$HOME_DIR/keys"
    "$CHECKER" --replay "$HOME_DIR/keys" --save-replay "$2" "$1" 25 >/dev/null ||
        fail "no replay of $1"
}
replay_of "Level 5" "$HOME_DIR/level5.tvr"

# Coordinates on the 1024 x 768 picture: virtual units x 1.6. The bar's track runs from
# virtual x 200 to 584 at y 450.
bar_x() { echo $(((200 + (584 - 200) * $1 / 100) * 16 / 10)); }
BAR_Y=720

# --- tarvel --replay: pause, step back and forward, faster, a jump by a click ------------------
"$TARVEL" --replay "$HOME_DIR/level5.tvr" >"$HOME_DIR/replay.log" 2>&1 &
APP_PID=$!
wait_for_window "^tarvel$" >/dev/null
xdotool mousemove 1000 10
sleep 5
shot playing
press space
sleep 1
shot paused
press Left
press Left
sleep 1
shot two-frames-back
press Right
sleep 1
shot one-frame-forward
press Up
xdotool mousemove "$(bar_x 75)" $BAR_Y
sleep 1
shot faster-pointer-on-bar
click "$(bar_x 75)" $BAR_Y
sleep 2
shot jumped-three-quarters
press space
sleep 2
shot playing-on-at-x2
press Escape
wait_for_exit
say "the replay was left with Esc"

# --- A level of one's own won, then R in the level selection plays the best run --------------
# Boosters all the way, 30 rows: holding Up wins it.
mkdir -p "$XDG_DATA_HOME/tarvel/levels"
lane() { printf "%${2}s" "" | tr ' ' "$1"; }
{
    printf 'Grav=5\r\nBgImg=2\r\n'
    printf 'Line0=%s\r\n' "$(lane . 30)"
    for k in 1 2 6 7; do printf 'Line%d=%s\r\n' "$k" "$(lane G 30)"; done
    for k in 3 4 5; do printf 'Line%d=%s\r\n' "$k" "$(lane g 30)"; done
} >"$XDG_DATA_HOME/tarvel/levels/Erster Lauf.tvl"

"$TARVEL" >"$HOME_DIR/game.log" 2>&1 &
APP_PID=$!
wait_for_window "^tarvel$" >/dev/null
sleep 2
click 512 360 # the start band
sleep 1.5
xdotool mousemove 1000 700
press Left # the own level comes after the built-in ones
sleep 3
shot own-level-selected
press Return
sleep 1
xdotool keydown Up
sleep 8
xdotool keyup Up
sleep 5
ls "$XDG_DATA_HOME"/tarvel/replays/best/*.tvr >/dev/null 2>&1 || fail "the win was not kept as the best run"
press Left # a win moves the selection on to the next level
sleep 3
shot best-time-under-the-name
press r
sleep 1.5
press space
sleep 1
shot best-run-paused
press Left
sleep 1
shot best-run-a-frame-back
click "$(bar_x 30)" $BAR_Y
sleep 1.5
shot best-run-jumped-by-a-click
press Escape
sleep 1.5
shot back-in-the-selection
press Escape
sleep 1
press Escape
sleep 1
kill "$APP_PID" 2>/dev/null || true
wait "$APP_PID" 2>/dev/null || true
APP_PID=""
say "the best run was watched with R"
