# The window and key helpers the session scripts share (newcomer_session.sh, editor_session.sh).
# Sourced after the script has defined fail() and set APP_PID to the program it watches.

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
