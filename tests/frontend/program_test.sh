#!/usr/bin/env bash
# The real program as a player starts and ends it: without a display, on a private Xvfb through
# the first start's dialog, asked to quit by a signal in a run and on the start screen, and
# losing its X server, switching between the full screen and a window.
#
# usage: program_test.sh CASE TARVEL VERSION
# Every case runs with its own settings and data folders, so nothing of the user is touched, and
# starts its own X server where it needs one (a free display number, no other client).
set -uo pipefail

case_name=$1
tarvel=$2
version=$3

tmp=$(mktemp -d)
xvfb_pid=""
game_pid=""
failures=0

cleanup() {
  if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then kill -KILL "$game_pid"; fi
  if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then kill "$xvfb_pid"; wait "$xvfb_pid"; fi
  rm -rf "$tmp"
}
trap cleanup EXIT

export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
unset SDL_VIDEODRIVER TARVEL_WINDOWED
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
settings=$XDG_CONFIG_HOME/Tarvel/settings.json

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

now_ms() { date +%s%3N; }

# Starts an X server on a display number it picks itself; it resets whenever its last client
# leaves (no -noreset), as a bare X server does. Arguments go to the server.
start_xvfb() {
  local fd_file=$tmp/displayfd
  : >"$fd_file"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp "$@" 3>"$fd_file" >"$tmp/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local deadline=$(($(now_ms) + 20000))
  while [ ! -s "$fd_file" ]; do
    if [ "$(now_ms)" -gt "$deadline" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
      echo "Xvfb did not start"; cat "$tmp/xvfb.log"; exit 1
    fi
    sleep 0.05
  done
  export DISPLAY=:$(head -n1 "$fd_file")
}

# Waits for a visible window whose name matches; prints its id. Fails after 60 s.
wait_for_window() {
  local pattern=$1 deadline=$(($(now_ms) + 60000)) id
  while [ "$(now_ms)" -le "$deadline" ]; do
    id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n1)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    if ! kill -0 "$game_pid" 2>/dev/null; then return 1; fi
    sleep 0.05
  done
  return 1
}

# Waits up to the given milliseconds for the game to end; sets status and elapsed (ms).
status=""
elapsed=""
wait_for_end() {
  local limit=$1 start deadline
  start=$(now_ms)
  deadline=$((start + limit))
  while kill -0 "$game_pid" 2>/dev/null && [ "$(now_ms)" -le "$deadline" ]; do
    sleep 0.01
  done
  elapsed=$(($(now_ms) - start))
  if kill -0 "$game_pid" 2>/dev/null; then
    status=running
    kill -KILL "$game_pid"
    wait "$game_pid" 2>/dev/null
  else
    wait "$game_pid"
    status=$?
  fi
  game_pid=""
}

# Starts the game in the background: "@dialog" is a first start through the display-mode dialog
# (nothing stored, its first entry chosen with a click and Enter), anything else the command line
# with a stored mode. Returns once the game's window shows, or fails saying why in $why.
why=""
launch() {
  local args=$1 dialog
  if [ "$args" = "@dialog" ]; then
    rm -rf "$XDG_CONFIG_HOME/Tarvel"
    QT_QPA_PLATFORM=xcb "$tarvel" >"$tmp/game.txt" 2>&1 &
    game_pid=$!
    if ! dialog=$(wait_for_window 'Grafikmodus'); then
      why="no dialog"
      return 1
    fi
    # Xvfb's only mode is listed but not selected: pick the first entry, then Enter starts. The
    # window shows before its list is filled: again until the dialog goes.
    local deadline=$(($(now_ms) + 60000))
    while xdotool search --onlyvisible --name 'Grafikmodus' >/dev/null 2>&1; do
      if [ "$(now_ms)" -gt "$deadline" ] || ! kill -0 "$game_pid" 2>/dev/null; then
        why="the dialog did not start the game"
        return 1
      fi
      xdotool mousemove --window "$dialog" 30 14 click 1 key Return
      sleep 0.2
    done
  else
    store_mode
    if [ -n "$args" ]; then "$tarvel" "$args" >"$tmp/game.txt" 2>&1 &
    else "$tarvel" >"$tmp/game.txt" 2>&1 & fi
    game_pid=$!
  fi
  if ! wait_for_window '^tarvel$' >/dev/null; then
    why="no game window"
    return 1
  fi
}

store_mode() {
  mkdir -p "$(dirname "$settings")"
  printf '{"DisplayMode":{"Default":"640x480, 32 Bit"}}' >"$settings"
}

# A start without a usable display ends at once with the message, before the dialog too.
case_no_display() {
  # A display number with no server behind it.
  local free=900
  while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done
  local rows=(
    "DISPLAY=:$free|stored|Level 1"
    "unset|stored|Level 1"
    "DISPLAY=:$free|none|"
  )
  local row display stored args out rc
  for row in "${rows[@]}"; do
    IFS='|' read -r display stored args <<<"$row"
    rm -rf "$XDG_CONFIG_HOME/Tarvel"
    if [ "$stored" = stored ]; then store_mode; fi
    out=$tmp/no_display.txt
    (
      if [ "$display" = unset ]; then unset DISPLAY; else export "$display"; fi
      # Qt on xcb aborts without a display: the dialog must never be made.
      export QT_QPA_PLATFORM=xcb
      if [ -n "$args" ]; then exec timeout 10 "$tarvel" "$args"; else exec timeout 10 "$tarvel"; fi
    ) >"$out" 2>&1
    rc=$?
    echo "$display, stored mode: $stored, arguments '$args': status $rc"
    [ "$rc" -eq 1 ] || fail "status $rc instead of 1 ($display, '$args')"
    grep -q "Grafikmodus nicht erlaubt." "$out" || fail "no message ($display, '$args'): $(cat "$out")"
  done
}

# SIGTERM or SIGINT ends the game in order, status 0, within 2 s, in a run and on the start
# screen; the start screen stores nothing when it is left this way.
case_quit_signal() {
  start_xvfb
  local rows=("TERM|Level 1" "INT|Level 1" "TERM|")
  local row signal args before
  for row in "${rows[@]}"; do
    IFS='|' read -r signal args <<<"$row"
    store_mode
    before=$(cat "$settings")
    if ! launch "$args"; then
      fail "$why ($signal, '$args'): $(cat "$tmp/game.txt")"
      wait_for_end 0
      continue
    fi
    kill -"$signal" "$game_pid"
    wait_for_end 2000
    echo "SIG$signal, arguments '$args': status $status after $elapsed ms"
    [ "$status" = 0 ] || fail "status $status ($signal, '$args'): $(cat "$tmp/game.txt")"
    [ "$(cat "$settings")" = "$before" ] || fail "the settings changed: $(cat "$settings")"
  done
}

# The first start through the dialog, five times, on a server that resets when its last client
# leaves: the game's window comes up every time.
case_first_start_dialog() {
  start_xvfb
  local n
  for n in 1 2 3 4 5; do
    if ! launch @dialog; then
      fail "start $n: $why: $(cat "$tmp/game.txt")"
      wait_for_end 0
      continue
    fi
    kill -TERM "$game_pid"
    wait_for_end 2000
    echo "start $n: game window shown; SIGTERM: status $status after $elapsed ms"
    [ "$status" = 0 ] || fail "start $n: status $status: $(cat "$tmp/game.txt")"
  done
}

# The X server dies under the running game: it ends with a message and a status other than 0,
# neither hanging nor going on without a display.
case_lost_display() {
  local args
  # After the dialog too: its toolkit puts in a handler of its own for a broken connection.
  for args in "Level 1" "" "@dialog"; do
    start_xvfb
    if ! launch "$args"; then
      fail "$why ('$args'): $(cat "$tmp/game.txt")"
      wait_for_end 0
    else
      kill "$xvfb_pid"
      wait "$xvfb_pid"
      wait_for_end 5000
      echo "X server gone, arguments '$args': status $status after $elapsed ms"
      [ "$status" != running ] && [ "$status" != 0 ] ||
        fail "status $status ('$args'): $(cat "$tmp/game.txt")"
      grep -q "Verbindung zur Anzeige" "$tmp/game.txt" ||
        fail "no message ('$args'): $(cat "$tmp/game.txt")"
    fi
    if kill -0 "$xvfb_pid" 2>/dev/null; then kill "$xvfb_pid"; wait "$xvfb_pid"; fi
    xvfb_pid=""
  done
}

# --help and --version answer without a display; any other word is a level name.
case_help_version() {
  local out rc
  out=$(env -u DISPLAY "$tarvel" --version 2>&1)
  rc=$?
  [ "$rc" -eq 0 ] || fail "--version: status $rc"
  [ "$out" = "tarvel $version" ] || fail "--version printed '$out'"

  out=$(env -u DISPLAY "$tarvel" --help 2>&1)
  rc=$?
  [ "$rc" -eq 0 ] || fail "--help: status $rc"
  local word
  for word in "Usage: tarvel" "LEVEL" "/config" "TARVEL_WINDOWED" \
    '${XDG_DATA_HOME:-~/.local/share}/tarvel/levels' "$XDG_DATA_HOME/tarvel/levels" \
    "Up " "Down " "Left, Right" "Space " "Pause " "Home, End" "Esc " "--replay FILE" "F1 " "Alt+Enter" "scale=scharf" \
    '${XDG_DATA_HOME:-~/.local/share}/tarvel/replays'; do
    grep -qF -- "$word" <<<"$out" || fail "--help does not mention '$word'"
  done

}

# A replay that cannot be played is refused before any window opens: one line, status 2, in
# the locale's language (the C locale speaks German), the file's name with its control
# characters escaped.
case_replay_refused() {
  printf 'not a replay\n' >"$tmp/damaged.tvr"
  cp "$tmp/damaged.tvr" "$tmp/new"$'\n'"line"$'\e'"[2J.tvr"
  local args lang file expected out rc
  for args in "C.UTF-8|damaged.tvr|damaged.tvr: kein Replay" \
    "en_US.UTF-8|damaged.tvr|damaged.tvr: not a replay" \
    "C.UTF-8|new"$'\n'"line"$'\e'"[2J.tvr|new\\x0aline\\x1b[2J.tvr: kein Replay" \
    "C.UTF-8|none.tvr|none.tvr: " "C.UTF-8||--replay braucht eine Replay-Datei" \
    "en_US.UTF-8||--replay needs a replay file"; do
    lang=${args%%|*}
    args=${args#*|}
    file=${args%%|*}
    expected=${args#*|}
    out=$(cd "$tmp" && env -u DISPLAY -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG="$lang" \
      "$tarvel" --replay ${file:+"$file"} 2>&1)
    rc=$?
    [ "$rc" -eq 2 ] || fail "--replay $file ($lang): status $rc"
    [ "$(wc -l <<<"$out")" -eq 1 ] || fail "--replay $file ($lang): more than one line: $out"
    grep -qF -- "tarvel: $expected" <<<"$out" || fail "--replay $file ($lang) printed '$out'"
  done
}

# The files under the data folder with their sizes and times, and records.json's bytes.
data_snapshot() {
  (cd "$XDG_DATA_HOME" && find . -printf '%p %s %T@\n' | sort && cat tarvel/records.json)
}

# An argument that names no level to play is refused before any window opens: one line on
# stderr that names it, status 2, and nothing stored. With a display there, no window comes.
case_level_refused() {
  local levels=$XDG_DATA_HOME/tarvel/levels replays=$XDG_DATA_HOME/tarvel/replays
  mkdir -p "$levels" "$replays"
  printf 'Grav=5\r\nBgImg=1\r\nLine1=GGGG\r\n' >"$levels/Ohne Spur.tvl"
  mkfifo "$tmp/fifo"
  printf '{"Level 1": {"0123456789abcdef": 423.1}}' >"$XDG_DATA_HOME/tarvel/records.json"
  printf 'mine' >"$replays/keep.tvr"
  store_mode
  start_xvfb
  local before rows row args expected out err rc seen
  before=$(data_snapshot)
  rows=(
    'Levle 1|there is no level "Levle 1"'
    '-h|-h is not an option (tarvel --help lists them)'
    '--frobnicate|--frobnicate is not an option (tarvel --help lists them)'
    '--HELP|--HELP is not an option'
    '/CONFIG|there is no level "/CONFIG"'
    'Ohne Spur|the level "Ohne Spur" has no track'
    "$tmp/fifo|there is no level \"$tmp/fifo\""
  )
  for row in "${rows[@]}"; do
    args=${row%%|*}
    expected=${row#*|}
    "$tarvel" "$args" >"$tmp/out.txt" 2>"$tmp/err.txt" &
    game_pid=$!
    # Watched until it ends: a window of the game or of the dialog is a failure.
    seen=""
    while kill -0 "$game_pid" 2>/dev/null; do
      seen=$seen$(xdotool search --name '^(tarvel|Grafikmodus)$' 2>/dev/null | head -n1)
      sleep 0.02
    done
    wait "$game_pid"
    rc=$?
    game_pid=""
    out=$(cat "$tmp/out.txt")
    err=$(cat "$tmp/err.txt")
    echo "'$args': status $rc: $err"
    [ "$rc" -eq 2 ] || fail "'$args': status $rc"
    [ -z "$seen" ] || fail "'$args': a window opened"
    [ -z "$out" ] || fail "'$args': printed '$out'"
    [ "$(wc -l <<<"$err")" -eq 1 ] || fail "'$args': more than one line: $err"
    grep -qF -- "tarvel: $expected" <<<"$err" || fail "'$args': said '$err'"
    # And without a display: still refused first, not "no display".
    env -u DISPLAY "$tarvel" "$args" >/dev/null 2>&1
    rc=$?
    [ "$rc" -eq 2 ] || fail "'$args' without a display: status $rc"
  done
  [ "$(data_snapshot)" = "$before" ] || fail "the data folder changed: $(data_snapshot)"
}

# A run from the command line whose replay cannot be saved says so on stderr.
case_save_failure_told() {
  mkdir -p "$XDG_DATA_HOME/tarvel"
  # A file where the replays folder belongs.
  printf 'in the way' >"$XDG_DATA_HOME/tarvel/replays"
  start_xvfb
  store_mode
  "$tarvel" "Level 1" >"$tmp/out.txt" 2>"$tmp/err.txt" &
  game_pid=$!
  if ! wait_for_window '^tarvel$' >/dev/null; then
    fail "no game window: $(cat "$tmp/err.txt")"
    return
  fi
  sleep 1.5
  escape_until_the_end 0.25
  wait_for_end 5000
  echo "status $status: $(cat "$tmp/err.txt")"
  [ "$status" = 0 ] || fail "status $status"
  grep -q "^tarvel: Replay nicht gespeichert: " "$tmp/err.txt" ||
    fail "no line on stderr: $(cat "$tmp/err.txt")"
}

# Waits for the message box: its text on stderr first, then a visible window of that exact name
# (the game's own window is "tarvel").
wait_for_box() {
  local deadline=$(($(now_ms) + 60000)) id
  while [ "$(now_ms)" -le "$deadline" ] && kill -0 "$game_pid" 2>/dev/null; do
    if grep -q "Audiohardware nicht gefunden" "$tmp/game.txt"; then
      for id in $(xdotool search --onlyvisible --name '^Tarvel$' 2>/dev/null); do
        [ "$(xdotool getwindowname "$id" 2>/dev/null)" = Tarvel ] && return 0
      done
    fi
    sleep 0.05
  done
  return 1
}

# The game's message box (here: no sound device) shows on an X server that has no fonts but its
# built-in "fixed", as on a bare system or a desktop without X core fonts; and it is up when a
# quit signal comes: the box goes and the program ends at once, instead of waiting for someone
# to press OK. Without sound the game ends after the box anyway, with status 1, as it does when
# OK is pressed.
case_message_box_quit() {
  local sig
  for sig in TERM INT; do
    start_xvfb -fp built-ins
    store_mode
    SDL_AUDIODRIVER=no-such-driver QT_QPA_PLATFORM=xcb "$tarvel" >"$tmp/game.txt" 2>&1 &
    game_pid=$!
    if ! wait_for_box; then
      fail "SIG$sig: no message box: $(cat "$tmp/game.txt")"
      wait_for_end 0
    else
      kill -"$sig" "$game_pid"
      wait_for_end 10000
      echo "SIG$sig with the message box up: status $status after $elapsed ms"
      [ "$status" = 1 ] || fail "SIG$sig: status $status: $(cat "$tmp/game.txt")"
      grep -q "Audiohardware nicht gefunden" "$tmp/game.txt" ||
        fail "SIG$sig: the message did not reach stderr: $(cat "$tmp/game.txt")"
    fi
    kill "$xvfb_pid"
    wait "$xvfb_pid"
    xvfb_pid=""
  done
}

# Presses Escape, again after the given seconds as a player would, until the game ends (at
# most 20 times).
escape_until_the_end() {
  local tries=0
  while kill -0 "$game_pid" 2>/dev/null && [ "$tries" -lt 20 ]; do
    xdotool key Escape
    sleep "$1"
    tries=$((tries + 1))
  done
}

# A level of the player's own: lane 4 runs into a deadly tile a second or two from the start.
write_own_level() {
  local lane plain=$(printf 'G%.0s' $(seq 1 300))
  printf 'Grav=5\r\nBgImg=1\r\n'
  for lane in 0 1 2 3 4 5 6 7; do
    if [ "$lane" = 4 ]; then printf 'Line4=%srrrr%s\r\n' "${plain:0:13}" "${plain:0:283}"
    else printf 'Line%s=%s\r\n' "$lane" "$plain"; fi
  done
}

# The value of a replay's head line.
head_value() { sed -n "s/^$2 //p" "$1" | head -n1; }

# A run played with keys is saved as a replay; --replay plays it to the same end (the same
# frames and crashes, status 0), Escape ends a playback, and a damaged replay or one of a level
# changed since are refused with one line and status 2.
case_replay_round_trip() {
  start_xvfb
  local levels=$XDG_DATA_HOME/tarvel/levels replays=$XDG_DATA_HOME/tarvel/replays
  mkdir -p "$levels"
  write_own_level >"$levels/Rundkurs.tvl"
  if ! launch "Rundkurs"; then
    fail "$why: $(cat "$tmp/game.txt")"
    wait_for_end 0
    return
  fi
  xdotool keydown Up
  sleep 6
  xdotool keyup Up
  # Escape during the dissolve after a crash only cuts the dissolve short.
  escape_until_the_end 0.5
  wait_for_end 10000
  [ "$status" = 0 ] || fail "the played run ended with status $status: $(cat "$tmp/game.txt")"
  local replay
  replay=$(find "$replays" -maxdepth 1 -name '*.tvr' | head -n1)
  if [ -z "$replay" ]; then
    fail "no replay saved in $replays"
    return
  fi
  local outcome frames crashes
  outcome=$(head_value "$replay" outcome)
  frames=$(head_value "$replay" frames)
  crashes=$(head_value "$replay" crashes)
  echo "saved: $(basename "$replay"): $outcome, $frames frame lines, $crashes crash(es)"
  [ "$crashes" -ge 1 ] 2>/dev/null || fail "the run did not crash on the deadly tile ($crashes)"

  local out rc
  out=$(timeout 120 "$tarvel" --replay "$replay" 2>"$tmp/replay.err")
  rc=$?
  echo "--replay: status $rc: $out"
  [ "$rc" = 0 ] || fail "--replay: status $rc: $(cat "$tmp/replay.err")"
  local crash_word=crashes
  [ "$crashes" = 1 ] && crash_word=crash
  grep -qF "$outcome, $((frames - 1)) frames, " <<<"$out" && grep -qF ", $crashes $crash_word, " <<<"$out" ||
    fail "--replay reached '$out', the recording '$outcome, $((frames - 1)) frames, $crashes crash(es)'"

  # Escape ends a playback at once.
  "$tarvel" --replay "$replay" >"$tmp/game.txt" 2>&1 &
  game_pid=$!
  if wait_for_window '^tarvel$' >/dev/null; then
    sleep 0.5
    xdotool key Escape
    wait_for_end 5000
    echo "Escape in a playback: status $status after $elapsed ms"
    [ "$status" = 0 ] || fail "Escape in a playback: status $status: $(cat "$tmp/game.txt")"
  else
    fail "no window for the playback: $(cat "$tmp/game.txt")"
    wait_for_end 0
  fi

  local damaged=$tmp/damaged.tvr
  head -n -1 "$replay" >"$damaged"
  printf 'Grav=6\r\n' >>"$levels/Rundkurs.tvl"
  local file
  for file in "$damaged" "$replay"; do
    out=$(timeout 20 "$tarvel" --replay "$file" 2>&1)
    rc=$?
    echo "--replay $(basename "$file"): status $rc: $out"
    [ "$rc" = 2 ] || fail "--replay $(basename "$file"): status $rc instead of 2"
    [ "$(wc -l <<<"$out")" = 1 ] || fail "--replay $(basename "$file"): not one line: $out"
  done
}

# A level code typed into the level selection's "Code eingeben" plays that level: the run's
# replay names the code's level and replays to the same end on exactly its content. On the
# command line --code plays it too, and a damaged code is refused with one line and status 2.
case_code_entry() {
  start_xvfb
  local checker level=$tmp/Codeprobe.tvl replays=$XDG_DATA_HOME/tarvel/replays code
  checker=$(dirname "$tarvel")/tarvel-levelcheck
  write_own_level >"$level"
  code=$("$checker" --info "$level" | sed -n 's/^Code: *\([^ ]*\) .*/\1/p')
  [ -n "$code" ] || { fail "no code from tarvel-levelcheck --info"; return; }
  echo "code of $(basename "$level"): $code"

  local out rc
  out=$("$tarvel" --code "${code%?}" 2>&1)
  rc=$?
  echo "a code cut short: status $rc: $out"
  [ "$rc" = 2 ] || fail "a code cut short: status $rc instead of 2"
  [ "$(wc -l <<<"$out")" = 1 ] || fail "a code cut short: not one line: $out"

  # In a window of the mode's size, so that the screens' clicks land where the picture is.
  local id
  export TARVEL_WINDOWED=1
  launch "" || { fail "$why: $(cat "$tmp/game.txt")"; wait_for_end 0; return; }
  unset TARVEL_WINDOWED
  id=$(wait_for_window "^tarvel$")
  sleep 1
  xdotool mousemove --window "$id" 320 225 click 1 # "Start": the level selection
  sleep 1
  xdotool key c
  sleep 0.5
  # Typed as a player copies it from a chat: small letters, blanks for the dashes.
  xdotool type --delay 15 "$(tr 'A-Z-' 'a-z ' <<<"$code")"
  sleep 0.3
  xdotool key Return
  xdotool keydown Up
  sleep 3
  xdotool keyup Up
  local deadline=$(($(now_ms) + 20000)) replay=""
  while [ -z "$replay" ] && [ "$(now_ms)" -le "$deadline" ]; do
    xdotool key Escape
    sleep 0.5
    replay=$(find "$replays" -maxdepth 1 -name '*.tvr' 2>/dev/null | head -n1)
  done
  kill -TERM "$game_pid"
  wait_for_end 10000
  [ "$status" = 0 ] || fail "the game ended with status $status: $(cat "$tmp/game.txt")"
  if [ -z "$replay" ]; then
    fail "no run of the code's level saved in $replays: $(cat "$tmp/game.txt")"
    return
  fi
  [ "$(head_value "$replay" level)" = Codeprobe ] ||
    fail "the run was on \"$(head_value "$replay" level)\", not the code's level Codeprobe"
  out=$("$checker" --verify "$replay" "$level" 2>&1)
  rc=$?
  echo "the run's replay on the level file: status $rc: $out"
  [ "$rc" = 0 ] || fail "the replay does not play on the code's level: $out"
}

# The size of the game's window, "WxH".
window_size() {
  xdotool getwindowgeometry "$1" 2>/dev/null | sed -n 's/^ *Geometry: //p'
}

# Waits up to 10 s for the window to have the given size; fails saying the last one seen.
wait_for_size() {
  local id=$1 want=$2 deadline=$(($(now_ms) + 10000)) seen
  while [ "$(now_ms)" -le "$deadline" ]; do
    seen=$(window_size "$id")
    [ "$seen" = "$want" ] && return 0
    sleep 0.05
  done
  fail "$3: the window is ${seen:-gone}, not $want"
  return 1
}

# Alt+Enter switches between the full screen and a window of the mode's size, in a run and
# on the start screen, and the run goes on; the choice is stored and the next start opens
# as chosen; the run's replay plays as recorded.
case_window_toggle() {
  start_xvfb
  local full=1280x1024 mode=640x480 id
  store_mode
  local rows=(
    "Level 1|$full|alt+Return|$mode|1"
    "Level 1|$mode|alt+KP_Enter|$full|0"
    "|$full|alt+Return|$mode|1"
  )
  local row args first key second stored
  for row in "${rows[@]}"; do
    IFS='|' read -r args first key second stored <<<"$row"
    # Started with the settings as the last start left them.
    if [ -n "$args" ]; then "$tarvel" "$args" >"$tmp/game.txt" 2>&1 &
    else "$tarvel" >"$tmp/game.txt" 2>&1 & fi
    game_pid=$!
    if ! id=$(wait_for_window '^tarvel$'); then
      fail "no game window ('$args'): $(cat "$tmp/game.txt")"
      wait_for_end 0
      continue
    fi
    wait_for_size "$id" "$first" "at the start ('$args')"
    xdotool key "$key"
    wait_for_size "$id" "$second" "after $key ('$args')"
    # And back, and over again: each press switches once.
    xdotool key "$key"
    wait_for_size "$id" "$first" "after $key twice ('$args')"
    xdotool key "$key"
    wait_for_size "$id" "$second" "after $key three times ('$args')"
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended after $key ('$args')"
    # The choice is written once the window has switched.
    local deadline=$(($(now_ms) + 10000))
    until grep -q "\"Windowed\": *\"$stored\"" "$settings" || [ "$(now_ms)" -gt "$deadline" ]; do
      sleep 0.05
    done
    grep -q "\"Windowed\": *\"$stored\"" "$settings" ||
      fail "'$args': Windowed $stored not stored: $(cat "$settings")"
    if [ -n "$args" ]; then
      # The run goes on: Escape leaves it and the program ends. The window has its new size
      # before the game has set its pictures up again, and an Escape pressed while it does
      # ends the run in the frame that waited; give the run time to go on first.
      sleep 1.5
      escape_until_the_end 0.25
    else
      kill -TERM "$game_pid"
    fi
    wait_for_end 5000
    echo "'$args': $first, $key: $second; status $status"
    [ "$status" = 0 ] || fail "'$args': status $status: $(cat "$tmp/game.txt")"
  done

  # The switches in the runs answered the run as a lost display: the replays still play.
  local replay out rc
  for replay in "$XDG_DATA_HOME"/tarvel/replays/*.tvr; do
    out=$(timeout 120 "$tarvel" --replay "$replay" 2>"$tmp/replay.err")
    rc=$?
    echo "--replay $(basename "$replay"): status $rc: $out"
    [ "$rc" = 0 ] || fail "--replay $(basename "$replay"): status $rc: $(cat "$tmp/replay.err")"
    # The run went on after its last switch: frames follow the one that waited for it.
    local last after
    last=$(grep -nw "l1" "$replay" | tail -n1 | cut -d: -f1)
    after=$([ -n "$last" ] && tail -n +"$((last + 1))" "$replay" | grep -c '^f')
    [ "${after:-0}" -ge 1 ] || fail "$(basename "$replay"): no switch, or no frame after the last"
  done
  [ -e "$replay" ] || fail "no replay saved"
}

# The console's scale command in a run is stored at once; the next start reads the stored
# choice (else typing the other word would store nothing); the runs' replays play as recorded,
# and watching the one that typed sc=scharf leaves the stored choice as it was.
case_scale_choice() {
  start_xvfb
  store_mode
  local row typed stored id deadline
  for row in "sc=scharf|scharf" "scale=weich|weich"; do
    IFS='|' read -r typed stored <<<"$row"
    "$tarvel" "Level 1" >"$tmp/game.txt" 2>&1 &
    game_pid=$!
    if ! id=$(wait_for_window '^tarvel$'); then
      fail "no game window ($typed): $(cat "$tmp/game.txt")"
      wait_for_end 0
      continue
    fi
    # Keys pressed before the run has begun are lost on a busy machine: typed again (the same
    # command does the same) until the choice is stored.
    deadline=$(($(now_ms) + 60000))
    until grep -q "\"Scale\": *\"$stored\"" "$settings" || [ "$(now_ms)" -gt "$deadline" ]; do
      xdotool key Home
      sleep 0.5
      xdotool type --delay 40 "$typed"
      xdotool key Return
      sleep 1
    done
    grep -q "\"Scale\": *\"$stored\"" "$settings" ||
      fail "$typed: Scale $stored not stored: $(cat "$settings")"
    escape_until_the_end 0.25
    wait_for_end 5000
    [ "$status" = 0 ] || fail "$typed: status $status: $(cat "$tmp/game.txt")"
  done
  local replay rc
  for replay in "$XDG_DATA_HOME"/tarvel/replays/*.tvr; do
    timeout 120 "$tarvel" --replay "$replay" >/dev/null 2>"$tmp/replay.err"
    rc=$?
    [ "$rc" = 0 ] || fail "--replay $(basename "$replay"): status $rc: $(cat "$tmp/replay.err")"
    grep -q '"Scale": *"weich"' "$settings" ||
      fail "watching $(basename "$replay") changed the stored scale: $(cat "$settings")"
  done
  [ -e "$replay" ] || fail "no replay saved"
}

"case_$case_name"
if [ "$failures" -gt 0 ]; then
  echo "$case_name: $failures failure(s)"
  exit 1
fi
echo "$case_name: passed"
