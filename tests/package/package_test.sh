#!/usr/bin/env bash
# The Debian package end to end: scripts/package.sh builds it from the tree, lintian finds no
# error and no warning, apt-get installs it, the installed programs, manual pages, file types
# and desktop entries work, and apt-get purge leaves none of its files behind. Installs into
# the running system, so it needs root (or sudo without a password); skipped otherwise.
# Usage: package_test.sh SOURCE_DIR VERSION PACKAGE_DIR
set -euo pipefail

source_dir=$1
version=$2
package_dir=$3
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! sudo -n true 2>/dev/null; then
    echo "SKIP: installing the package needs root or sudo without a password"
    exit 77
  fi
  sudo="sudo -n"
fi
# A tarvel the system already has is its owner's: the test would replace it, then purge it.
if dpkg-query -W -f='${Status}' tarvel 2>/dev/null | grep -q "ok installed"; then
  echo "SKIP: a tarvel package is installed here; remove it to run this test"
  exit 77
fi
work=$(mktemp -d)
installed_here=0
cleanup() {
  if [ "$installed_here" = 1 ] && dpkg-query -W -f='${Status}' tarvel 2>/dev/null | grep -q installed; then
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq tarvel >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
phase_start=$SECONDS
phase() {
  echo "== $1 (after $((SECONDS - phase_start)) s)"
}

phase "building the package"
if ! TARVEL_PACKAGE_DIR=$package_dir bash "$source_dir/scripts/package.sh" >"$work/package.log" 2>&1; then
  tail -n 60 "$work/package.log" >&2
  echo "FAIL: scripts/package.sh failed" >&2
  exit 1
fi
deb=$(ls "$package_dir"/tarvel_"${version}"_"$(dpkg --print-architecture)".deb)

phase "lintian"
# Errors and warnings fail (info and pedantic tags are only shown); overrides are listed.
lintian --show-overrides --display-level '>=warning' "$deb" | tee "$work/lintian.log"
if grep -E '^[EW]: ' "$work/lintian.log"; then
  fail "lintian reports errors or warnings"
fi

phase "installing"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$work/install.log" 2>&1 ||
  {
    cat "$work/install.log" >&2
    exit 1
  }
installed_here=1
dpkg -L tarvel | sort >"$work/files"

phase "the installed programs and their manual pages"
# A player's search path (root's leaves out /usr/games).
export PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
for program in tarvel tunewick tarvel-edit tarvel-levelcheck tarvel-levelgen; do
  [ "$(command -v "$program")" = "/usr/games/$program" ] || fail "$program is not in /usr/games"
  [ "$("$program" --version)" = "$program $version" ] || fail "$program --version says: $("$program" --version)"
  page=$(man -w 6 "$program") || fail "man -w 6 $program finds no page"
  [ "$page" = "/usr/share/man/man6/$program.6.gz" ] || fail "man 6 $program is $page"
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -Tutf8 -Z 6 \
    "$program" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man 6 $program warns: $warnings"
done
MANWIDTH=80 man 6 tarvel 2>&1 | grep -q "tarvel - 3D arcade runner" || fail "man 6 tarvel shows no NAME line"
tarvel-levelcheck --info "Level 1" >"$work/info.log" || fail "the installed level checker fails"

phase "file types and desktop entries"
errors=$($sudo update-mime-database /usr/share/mime 2>&1) || fail "update-mime-database fails"
[ -z "$errors" ] || fail "update-mime-database says: $errors"
replay=$(ls "$source_dir"/tests/replays/*.tvr | head -n 1)
cp "$replay" "$work/some.tvr"
cp "$replay" "$work/replay without a name"
printf 'Nam=Mine\nLine0=GGGGGGG\n' >"$work/some.tvl"
printf 'not a replay\n' >"$work/other.tvr"
expect_type() {
  local got
  got=$(xdg-mime query filetype "$1")
  [ "$got" = "$2" ] || fail "xdg-mime query filetype $(basename "$1") says $got, not $2"
}
expect_type "$work/some.tvr" application/x-tarvel-replay
expect_type "$work/replay without a name" application/x-tarvel-replay
expect_type "$work/some.tvl" application/x-tarvel-level
# The name alone makes a replay type; the game refuses the file when it opens it.
expect_type "$work/other.tvr" application/x-tarvel-replay
status=0
tarvel --replay "$work/other.tvr" 2>"$work/refused.log" || status=$?
[ "$status" = 2 ] || fail "tarvel --replay on a file that is no replay ends with $status, not 2"
for pair in application/x-tarvel-replay:io.github.tarvel.tarvel-replay.desktop \
  application/x-tarvel-level:io.github.tarvel.tarvel-edit.desktop; do
  got=$(xdg-mime query default "${pair%%:*}")
  [ "$got" = "${pair#*:}" ] || fail "xdg-mime opens ${pair%%:*} with '$got', not ${pair#*:}"
done
entries=$(grep -E '^/usr/share/applications/.*\.desktop$' "$work/files")
[ "$(wc -l <<<"$entries")" = 4 ] || fail "the package installs these desktop entries: $entries"
for entry in $entries; do
  desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
done
for metainfo in $(grep -E '^/usr/share/metainfo/.*\.xml$' "$work/files"); do
  appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" ||
    fail "appstreamcli validate $metainfo: $(cat "$work/appstream.log")"
done

phase "removing"
# The directories only the package owns, noted while it is installed.
while IFS= read -r path; do
  if [ -d "$path" ] && [ "$(dpkg-query -S "$path" 2>/dev/null | sed 's/: .*//')" = tarvel ]; then
    echo "$path"
  fi
done <"$work/files" >"$work/own-dirs"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq tarvel >"$work/purge.log" 2>&1 ||
  fail "apt-get purge tarvel: $(cat "$work/purge.log")"
installed_here=0
if dpkg-query -W -f='${Status}' tarvel 2>/dev/null | grep -q installed; then
  fail "tarvel is still installed after the purge"
fi
while IFS= read -r path; do
  if [ -e "$path" ] && { [ ! -d "$path" ] || grep -qxF "$path" "$work/own-dirs"; }; then
    fail "$path is left after the purge"
  fi
done <"$work/files"
[ "$(wc -l <"$work/files")" -gt 20 ] || fail "dpkg -L listed only $(wc -l <"$work/files") paths"
# The types are gone from the database with their package.
$sudo update-mime-database /usr/share/mime
[ "$(xdg-mime query filetype "$work/some.tvl")" != application/x-tarvel-level ] ||
  fail "the level type is still known after the purge"

phase "done"
[ "$failures" = 0 ]
