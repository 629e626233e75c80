#!/bin/bash
# The level selection's stars and medal times in both languages on a virtual X display, driven
# by xdotool: a screenshot of "Bremsen nicht vergessen" (its medal times and stars, with a gold
# medal won in the records made here for the picture) and of a level of the player's own while
# the simulated players measure it and once they have. The pictures of docs/levels.md.
#
#   tools/figures_session.sh [build folder] [screenshot folder]
#
# Needs Xvfb and xdotool; ImageMagick's import or python3-pil for the screenshots. Settings,
# records, levels and the figures cache live in a temporary home.
set -euo pipefail

BUILD=${1:-build}
SHOTS=${2:-figures-shots}
TARVEL=$(realpath "$BUILD/bin/tarvel")

SESSION=figures
# shellcheck source=tools/session_lib.sh
source "$(dirname "$0")/session_lib.sh"
start_display
export HOME=$HOME_DIR XDG_CACHE_HOME=$HOME_DIR/cache

mkdir -p "$XDG_CONFIG_HOME/Tarvel" "$XDG_DATA_HOME/tarvel/levels"
printf '{"DisplayMode":{"Default":"640x480, 32 Bit"}}' >"$XDG_CONFIG_HOME/Tarvel/settings.json"
{
    printf 'Grav=5\r\nBgImg=1\r\n'
    for lane in 0 1 2 3 4 5 6 7; do printf 'Line%s=%s\r\n' "$lane" "$(printf 'G%.0s' $(seq 1 80))"; done
} >"$XDG_DATA_HOME/tarvel/levels/Gerade.tvl"

# Coordinates on the 1024 x 768 picture: virtual units x 1.6.
for lang in de_DE.UTF-8 en_US.UTF-8; do
    short=${lang:0:2}
    # Each language from the same start: the records made for the picture, nothing measured.
    printf '{"Bremsen nicht vergessen": {"919befcbabd91b3e": {"time": 162.0, "medal": "gold"}}}' \
        >"$XDG_DATA_HOME/tarvel/records.json"
    rm -rf "$XDG_CACHE_HOME/tarvel" "$XDG_DATA_HOME/tarvel/replays"
    LANG=$lang LC_ALL=$lang "$TARVEL" >"$HOME_DIR/tarvel.log" 2>&1 &
    APP_PID=$!
    wait_for_window "^tarvel$" >/dev/null
    sleep 2
    click 512 360
    sleep 2
    xdotool mousemove 1000 700
    # Entry 0 to entry 5, one slide after the other.
    for _ in 1 2 3 4 5; do
        press Right
        sleep 2.8
    done
    shot "selection-figures-$short"
    # Back over entry 0 to the last: the level of the player's own.
    for _ in 1 2 3 4 5 6; do
        press Left
        sleep 2.8
    done
    shot "selection-measuring-$short"
    sleep 20
    shot "selection-measured-$short"
    kill -TERM "$APP_PID"
    wait_for_exit
done
say "done: $step screenshots in $SHOTS"
