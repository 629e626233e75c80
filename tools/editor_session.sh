#!/bin/bash
# A new level author's first session on a virtual X display, driven by xdotool, with a
# screenshot per step:
#   tarvel-edit started; a short level painted with the mouse (boosters up the middle, a block,
#   gaps at the sides, the top rows selected and deleted) until the proof below the map says
#   "Gewinnbar" with its path; named and saved with Ctrl+S; then a gap painted across the track
#   for the screenshot of a marked death row, undone, and the editor closed with Ctrl+Q. Then the
#   game: the level found in the level selection and won by holding Up.
#
#   tools/editor_session.sh [build folder] [screenshot folder]
#
# Needs Xvfb, xdotool and Debian's python3-pil (screenshots and finding the map by its colours).
# Settings and levels live in a temporary home, so the user's own are never touched.
set -euo pipefail

BUILD=${1:-build}
SHOTS=${2:-editor-shots}
EDIT=$(realpath "$BUILD/bin/tarvel-edit")
TARVEL=$(realpath "$BUILD/bin/tarvel")
PY=/usr/bin/python3

SESSION="editor session"
# shellcheck source=tools/session_lib.sh
source "$(dirname "$0")/session_lib.sh"

# The map's cells on screen, from a screenshot: the green floor of a new level is the only
# place with the map's floor colour, lanes 1 to 7 side by side, row 0 at the bottom.
MAP_LEFT=0 MAP_BOTTOM=0 CELL=0
find_map() {
    grab "$HOME_DIR/find.png" || fail "no screenshot: python3-pil is needed"
    read -r MAP_LEFT MAP_BOTTOM CELL < <($PY - "$HOME_DIR/find.png" <<'PYEOF'
import sys
from PIL import Image
img = Image.open(sys.argv[1]).convert("RGB")
w, h = img.size
px = img.load()
runs = []
for y in range(0, h, 2):
    xs = [x for x in range(0, w, 2)
          if all(abs(a - b) < 6 for a, b in zip(px[x, y], (0x2a, 0x7a, 0x30)))]
    # The longest stretch of floor in the row (the lines between cells are thin): seven
    # cells of the map, never the palette's small floor button.
    best, start = (0, 0, 0), None
    for i, x in enumerate(xs):
        if start is None or x - xs[i - 1] > 4:
            start = x
        if x - start > best[1] - best[0]:
            best = (start, x, y)
    if best[1] - best[0] > 100:
        runs.append(best)
left = min(r[0] for r in runs)
right = max(r[1] for r in runs)
bottom = max(r[2] for r in runs)
cell = round((right - left + 2) / 7)
print(left, bottom, cell)
PYEOF
)
    [[ $CELL -gt 4 ]] || fail "no map found"
    say "map: lane 1 from x $MAP_LEFT, row 0 ends at y $MAP_BOTTOM, cells of $CELL px"
}
# The centre of a cell on screen.
cx() { echo $((MAP_LEFT + ($1 - 1) * CELL + CELL / 2)); }
cy() { echo $((MAP_BOTTOM - $1 * CELL - CELL / 2)); }
# A drag with a button (1 paints, 3 erases) from one cell through others: lane row lane row ...
drag() {
    local button=$1
    shift
    xdotool mousemove "$(cx "$1")" "$(cy "$2")"
    sleep 0.1
    xdotool mousedown "$button"
    shift 2
    while [[ $# -ge 2 ]]; do
        xdotool mousemove "$(cx "$1")" "$(cy "$2")"
        sleep 0.05
        shift 2
    done
    xdotool mouseup "$button"
    sleep 0.1
}
start_display

LEVELS="$XDG_DATA_HOME/tarvel/levels"

# --- The editor ------------------------------------------------------------------------------
"$EDIT" >"$HOME_DIR/edit.log" 2>&1 &
APP_PID=$!
editor=$(wait_for_window "tarvel-edit")
xdotool windowmove "$editor" 0 0 windowsize "$editor" 1000 760
xdotool windowfocus --sync "$editor"
sleep 2
find_map
shot new-level

# Boosters up the middle lane (S), a block of height 2 on lane 1 (2), gaps on the outer lanes (0).
press s
drag 1 4 2 4 3 4 4 4 5 4 6 4 7 4 8
press 2
drag 1 1 10 1 11
press 0
drag 1 6 14 7 14 7 15 6 15
drag 1 1 16 2 16 2 17 1 17
# A short level: the rows from 30 up selected (Shift+drag) and deleted (Ctrl+D).
xdotool keydown shift
drag 1 1 30 7 36
xdotool keyup shift
xdotool key ctrl+d
sleep 0.5
wait_for_verdict 1a8a2a
shot winnable-with-path

# Named and saved: Alt+N is the name field, Ctrl+S saves to the level folder under that name.
xdotool key alt+n
xdotool type --delay 40 "Mein erster Lauf"
xdotool key ctrl+s
dialog=$(wait_for_window "Speichern unter")
sleep 1
shot save-dialog
xdotool key Return
for _ in $(seq 50); do
    [[ -f "$LEVELS/Mein erster Lauf.tvl" ]] && break
    sleep 0.2
done
[[ -f "$LEVELS/Mein erster Lauf.tvl" ]] || fail "the level was not saved"
say "saved: $(ls "$LEVELS")"

# Rows 16 to 27 selected (Shift+drag) and emptied (Delete): too long a gap to jump, and the
# death row is marked. Then undone.
xdotool mousemove 5 5
xdotool keydown shift
drag 1 1 15 7 26
xdotool keyup shift
xdotool key Delete
# Two notches of the wheel up, so that the end of the gap is in view.
xdotool mousemove "$(cx 4)" "$(cy 10)" click 4 click 4
wait_for_verdict c0201a
shot not-winnable-death-row
xdotool key ctrl+z
wait_for_verdict 1a8a2a
xdotool key ctrl+q
wait_for_exit
say "the editor closed without asking: the level was saved"

# --- The game: the level in the level selection, won by holding Up --------------------------
"$TARVEL" >"$HOME_DIR/game.log" 2>&1 &
APP_PID=$!
dialog=$(wait_for_window "Grafikmodus")
sleep 1
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove $((X + 60)) $((Y + 15)) click 1
sleep 0.5
xdotool mousemove $((X + WIDTH - 60)) $((Y + HEIGHT - 18))
sleep 0.3
xdotool mousedown 1
sleep 0.2
xdotool mouseup 1
wait_for_window "^tarvel$" >/dev/null
sleep 2
xdotool mousemove 512 360
sleep 0.3
xdotool mousedown 1
sleep 0.2
xdotool mouseup 1
sleep 1.5
# The own level comes after the 26 built-in ones: one step back from the first entry.
xdotool mousemove 1000 700
press Left
sleep 3
shot game-level-selection
press Return
sleep 1
xdotool keydown Up
sleep 2.5
shot game-running
sleep 8
xdotool keyup Up
sleep 5
shot game-after-win
press Escape
sleep 1
xdotool mousemove 512 520
sleep 1
xdotool mousedown 1
sleep 0.2
xdotool mouseup 1
wait_for_exit
records="$XDG_DATA_HOME/tarvel/records.json"
grep -q "Mein erster Lauf" "$records" 2>/dev/null || fail "no best time for the level: not won"
say "won: $(grep -o '"Mein erster Lauf"[^}]*' "$records" | head -n1)"
say "done: $step screenshots in $SHOTS"
