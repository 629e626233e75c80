#!/usr/bin/env bash
# A program's manual page against its --help: man renders the page without a warning, lexgrog
# finds its NAME line, it has the sections a player looks for, and every option, key and
# environment variable the --help text lists stands at the start of a line of the page (its
# own tagged paragraph), so a new option without its paragraph fails here.
# Usage: man_page_test.sh PROGRAM PAGE
set -euo pipefail

program=$1
page=$2
name=$(basename "$page" .6)
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The manual pages are English; ask the program for its English help.
help=$(LANGUAGE=en LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8 "$program" --help)

warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
  "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man reports for $page: $warnings"
whatis=$(lexgrog "$page") || fail "lexgrog finds no NAME line in $page"
[[ "$whatis" == *"\"$name - "* ]] || fail "lexgrog reads the NAME line of $page as: $whatis"

# The page as a reader sees it, the bold and underlining taken out.
text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null | sed 's/.\x08//g')
for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES ENVIRONMENT "EXIT STATUS"; do
  grep -qx "$section" <<<"$text" || fail "$page has no section $section"
done

# What --help lists: option words, the first column of its two-space indented tables, and the
# environment variables it names.
terms=$(
  grep -oE '(^|[^A-Za-z0-9_/-])(--[a-z][a-z-]*|/config)' <<<"$help" | sed 's/^[^-/]//'
  sed -nE 's/^  ([^ ]+( [^ ]+)*)  +[^ ].*$/\1/p' <<<"$help" | grep -vE '^-|=' || true
  grep -oE '\b[A-Z][A-Z0-9]*_[A-Z0-9_]+\b' <<<"$help" || true
)
[ -n "$terms" ] || fail "no options found in the --help of $program"
while IFS= read -r term; do
  [ -n "$term" ] || continue
  found=0
  while IFS= read -r line; do
    trimmed="${line#"${line%%[! ]*}"}"
    case "$trimmed" in
      "$term" | "$term "* | "$term,"*)
        found=1
        break
        ;;
    esac
  done <<<"$text"
  [ "$found" = 1 ] || fail "\"$term\" from $(basename "$program") --help has no line of its own in $page"
done < <(sort -u <<<"$terms")

if [ "$failures" -gt 0 ]; then
  exit 1
fi
echo "$page: renders cleanly and covers every item of $(basename "$program") --help"
