#!/usr/bin/env bash
# Installs the Debian packages that are missing, then configures and builds into build/ (the
# programs into build/bin). Safe to run again. Further arguments go to CMake's configure step.
#   setup.sh             everything: the programs, the tests, the benchmarks and the checks
#   setup.sh --programs  only what tarvel, tarvel-edit, tarvel-levelcheck, tarvel-levelgen and
#                        tunewick need to build and run, and only those five (the play command)
set -euo pipefail
cd "$(dirname "$0")/.."

programs_only=false
if [ "${1:-}" = "--programs" ]; then
  programs_only=true
  shift
fi

programs=(
  # build
  g++ cmake ninja-build pkg-config
  # game libraries
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libepoxy-dev libgl1-mesa-dri libglm-dev libx11-dev
  fonts-liberation2 fonts-dejavu-core nlohmann-json3-dev
  # the packing of level codes
  zlib1g-dev
  # dialogs, tunewick and the editor
  qt6-base-dev
  # the English catalogue (msgfmt when building; xgettext and msgmerge for scripts/update_po.sh)
  gettext
)
checks=(
  git
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool imagemagick
  # the formatting check (Debian 12's clang-format is version 14)
  clang-format
  # install checks, the manual pages' test
  desktop-file-utils appstream man-db shared-mime-info
  # the package test (scripts/package.sh installs what building the package needs)
  lintian xdg-utils libfile-mimeinfo-perl
)

source scripts/install_missing.sh
build_dir=${TARVEL_BUILD_DIR:-build}
if $programs_only; then
  install_missing "${programs[@]}"
  # A build folder the test command set up keeps its tests; a new one leaves them out, as
  # their libraries are not installed.
  tests=()
  [ -f "$build_dir/CMakeCache.txt" ] || tests=(-DTARVEL_TESTS=OFF)
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${tests[@]}" "$@"
  cmake --build "$build_dir" -j"$(nproc)" --target tarvel tarvel-edit tarvel-levelcheck tarvel-levelgen tunewick
else
  install_missing "${programs[@]}" "${checks[@]}"
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVEL_TESTS=ON "$@"
  cmake --build "$build_dir" -j"$(nproc)"
fi
