#!/usr/bin/env bash
# Sets up, builds and starts the game: installs and builds only what the programs need (not the
# tests). Arguments go to the game (a level name plays that level).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --programs >&2
exec build/bin/tarvel "$@"
