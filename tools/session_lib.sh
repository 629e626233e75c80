# shellcheck shell=bash
# What the session scripts share (newcomer, editor, language and viewer sessions): a temporary
# home cleaned up on exit, messages, screenshots, the mouse and keys, windows, and the virtual
# display. Sourced right after `set -euo pipefail`, with SESSION set to the name the script's
# messages carry and SHOTS to the screenshot folder (made here when missing).

mkdir -p "$SHOTS"
SHOTS=$(realpath "$SHOTS")
HOME_DIR=$(mktemp -d)
XVFB_PID=""
APP_PID=""
cleanup() {
    if [[ -n $APP_PID ]]; then kill "$APP_PID" 2>/dev/null || true; fi
    if [[ -n $XVFB_PID ]]; then kill "$XVFB_PID" 2>/dev/null || true; fi
    rm -rf "$HOME_DIR"
}
trap cleanup EXIT

say() { echo "$SESSION: $*"; }
fail() {
    echo "$SESSION: FAILED: $*" >&2
    exit 1
}

# The whole display into a PNG file, with ImageMagick's import or Debian's python3-pil; fails
# when neither is installed.
grab() {
    if command -v import >/dev/null; then
        import -window root "$1"
    elif /usr/bin/python3 -c 'from PIL import ImageGrab' 2>/dev/null; then
        /usr/bin/python3 -c 'import os, sys
from PIL import ImageGrab
ImageGrab.grab(xdisplay=os.environ["DISPLAY"]).save(sys.argv[1])' "$1"
    else
        return 1
    fi
}
step=0
shot() {
    step=$((step + 1))
    local file
    file=$(printf '%s/%02d-%s.png' "$SHOTS" "$step" "$1")
    if ! grab "$file"; then
        say "step $step: $1 (no screenshot: neither ImageMagick's import nor python3-pil)"
        return
    fi
    say "screenshot $file"
}

# A press long enough for a screen that polls the button between frames.
click() {
    xdotool mousemove "$1" "$2"
    sleep 0.3
    xdotool mousedown 1
    sleep 0.2
    xdotool mouseup 1
}
# A key press long enough for a screen that polls keys between frames; NEWCOMER_KEYS=tap
# sends it as `xdotool key` does (down and up at once, as on-screen keyboards do).
press() {
    if [[ ${NEWCOMER_KEYS:-} == tap ]]; then
        xdotool key "$1"
        return
    fi
    xdotool keydown "$1"
    sleep 0.2
    xdotool keyup "$1"
}

window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true; }
wait_for_window() {
    local id=""
    for _ in $(seq 150); do
        id=$(window "$1")
        [[ -n $id ]] && break
        sleep 0.2
    done
    [[ -n $id ]] || fail "no window \"$1\""
    echo "$id"
}
# Waits for the program started as APP_PID to end.
wait_for_exit() {
    for _ in $(seq 150); do
        kill -0 "$APP_PID" 2>/dev/null || {
            wait "$APP_PID" || true
            APP_PID=""
            return
        }
        sleep 0.2
    done
    fail "the program did not end"
}

# Waits until the editor's verdict below the map shows in the colour given (green #1a8a2a for
# "Gewinnbar", red #c0201a for "Nicht gewinnbar", amber #b36b00 for "Unentschieden").
wait_for_verdict() {
    local colour=$1
    for _ in $(seq 120); do
        sleep 0.5
        grab "$HOME_DIR/verdict.png" || fail "no screenshot: python3-pil is needed"
        if /usr/bin/python3 - "$HOME_DIR/verdict.png" "$colour" <<'PYEOF'; then return 0; fi
import sys
from PIL import Image
img = Image.open(sys.argv[1]).convert("RGB")
want = tuple(int(sys.argv[2][i:i + 2], 16) for i in (0, 2, 4))
hits = sum(1 for p in img.getdata() if all(abs(a - b) < 8 for a, b in zip(p, want)))
sys.exit(0 if hits > 40 else 1)
PYEOF
    done
    fail "no verdict in colour $colour"
}

# A virtual display of 1024 x 768 (its one display mode; SESSION_SCREEN=WxHxD for another), and
# settings, levels and replays in the temporary home, so the user's own are never touched.
start_display() {
    Xvfb -displayfd 3 -screen 0 "${SESSION_SCREEN:-1024x768x24}" -nolisten tcp \
        3>"$HOME_DIR/display" 2>/dev/null &
    XVFB_PID=$!
    for _ in $(seq 50); do
        [[ -s $HOME_DIR/display ]] && break
        sleep 0.1
    done
    [[ -s $HOME_DIR/display ]] || fail "Xvfb did not start"
    DISPLAY=":$(cat "$HOME_DIR/display")"
    export DISPLAY
    export XDG_CONFIG_HOME="$HOME_DIR/config"
    export XDG_DATA_HOME="$HOME_DIR/data"
    export SDL_AUDIODRIVER=dummy
    export LIBGL_ALWAYS_SOFTWARE=1
    export QT_QPA_PLATFORM=xcb
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
    say "Xvfb on $DISPLAY"
}
