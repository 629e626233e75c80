#!/usr/bin/env bash
# Sets up, builds and starts the game. Arguments go to the game (a level name plays that level).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh >&2
exec build/src/frontend/tarvel "$@"
