#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need (only those missing),
# then configures and builds into build/. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  # build
  g++ cmake ninja-build pkg-config git
  # game libraries
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libepoxy-dev libgl1-mesa-dri libglm-dev libx11-dev
  fonts-liberation2 fonts-dejavu-core nlohmann-json3-dev
  # dialogs and tunewick
  qt6-base-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool zlib1g-dev
  # the formatting check (Debian 12's clang-format is version 14)
  clang-format
  # install checks, the manual pages' test
  desktop-file-utils appstream man-db shared-mime-info
  # the package test (scripts/package.sh installs what building the package needs)
  lintian xdg-utils libfile-mimeinfo-perl
  # the English catalogue (msgfmt when building; xgettext and msgmerge for scripts/update_po.sh)
  gettext
)

source scripts/install_missing.sh
install_missing "${packages[@]}"

build_dir=${TARVEL_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build_dir" -j"$(nproc)"
