#!/usr/bin/env bash
# Starts tunewick on a virtual X display with a given settings folder and stored music choice,
# and saves a picture of the whole screen.
#
#   tools/screenshot_tunewick.sh SETTINGS_FOLDER STATE OUTPUT.png
#
# SETTINGS_FOLDER is used as XDG_CONFIG_HOME. STATE is "none" (no music), "keep" (start with
# what the folder already holds) or a folder path (music from that folder); anything but "keep"
# is written into SETTINGS_FOLDER/WEXA2003/settings.json first. The program is taken from
# $TUNEWICK, else build/bin/tunewick. There is no window manager on the virtual
# display, so the picture shows the window's inside without a title bar.
# Needs xvfb, xauth, imagemagick (import), xdotool and python3.
set -euo pipefail

if [[ $# -ne 3 ]]; then
  sed -n '4,6p' "$0" >&2
  exit 2
fi
settings=$(realpath -m "$1")
state=$2
output=$(realpath -m "$3")
root=$(cd "$(dirname "$0")/.." && pwd)
program=${TUNEWICK:-$root/build/bin/tunewick}
[[ -x $program ]] || { echo "no program at $program (build it first)" >&2; exit 1; }

if [[ $state != keep ]]; then
  mkdir -p "$settings/WEXA2003"
  python3 - "$settings/WEXA2003/settings.json" "$state" <<'EOF'
import json, sys
with open(sys.argv[1], "w", encoding="utf-8") as out:
    json.dump({"Settings": {"MusicPath": sys.argv[2]}}, out, ensure_ascii=False, indent=2)
EOF
fi

export XDG_CONFIG_HOME=$settings TUNEWICK_PROGRAM=$program SHOT_OUTPUT=$output
unset QT_QPA_PLATFORM
# A white desktop (-wr), so that the black window stands out.
xvfb-run -a -s "-screen 0 640x400x24 -wr" bash -c '
  set -euo pipefail
  "$TUNEWICK_PROGRAM" &
  program=$!
  xdotool search --sync --onlyvisible --name "^Einstellungen$" >/dev/null
  sleep 1
  import -window root "$SHOT_OUTPUT"
  kill "$program"
  wait "$program" 2>/dev/null || true
'
echo "saved $output"
