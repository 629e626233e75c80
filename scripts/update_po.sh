#!/usr/bin/env bash
# Brings the English catalogue po/en.po up to date with the words the sources wrap in
# translated() or translatable(): new words come in untranslated (fill in their msgstr), words
# no source uses any more go. With --check it changes nothing and fails while an entry is
# missing, untranslated, fuzzy, stale, or keeps other %1..%9 than its German (the catalogue
# test runs it so).
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
if [ "${1:-}" = "--check" ]; then check=true; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort > "$work/files"
xgettext --from-code=UTF-8 --language=C++ --keyword=translated --keyword=translatable --keyword=qTranslated \
  --add-comments=TRANSLATORS: --no-wrap --add-location=file --package-name=tarvel \
  --files-from="$work/files" -o "$work/words.pot" 2> "$work/xgettext.log" ||
  { cat "$work/xgettext.log"; exit 1; }
# The msgids are German, so xgettext's note on each non-ASCII one says nothing new.
grep -v -e 'contains non-ASCII characters' -e '^  ' "$work/xgettext.log" >&2 || true
touch "$work/words.pot" # xgettext writes nothing when there are no words
msgmerge --quiet --no-fuzzy-matching --no-wrap --add-location=file po/en.po "$work/words.pot" \
  -o "$work/merged.po"

if ! $check; then
  msgattrib --no-obsolete --no-wrap "$work/merged.po" -o po/en.po
  msgfmt --check --statistics -o /dev/null po/en.po
  exit 0
fi

status=0
report() { # <what> <msgattrib option> <file>
  local found
  rm -f "$work/found.po"
  msgattrib "$2" --no-wrap "$3" -o "$work/found.po"
  touch "$work/found.po" # msgattrib writes nothing when it finds nothing
  # Each entry but the header has its place (#:), an obsolete one is all #~ lines.
  found=$(grep -A3 -E '^(#: |#~ msgid)' "$work/found.po" | grep -v '^--$' || true)
  if [ -n "$found" ]; then
    echo "$1:"
    echo "$found"
    status=1
  fi
}
report "missing or untranslated (run scripts/update_po.sh and fill in the msgstr)" --untranslated "$work/merged.po"
report "fuzzy (check the English, then drop the fuzzy mark)" --only-fuzzy po/en.po
report "stale, no source uses them (run scripts/update_po.sh)" --only-obsolete "$work/merged.po"
if ! /usr/bin/python3 - po/en.po <<'PY'
import re, sys
entries, field = [], None
for line in open(sys.argv[1], encoding="utf-8"):
    if line.startswith(("msgid ", "msgstr ")):
        field = line.split(" ", 1)[0]
        if field == "msgid":
            entries.append({"msgid": "", "msgstr": ""})
        line = line.split(" ", 1)[1]
    elif not line.startswith('"'):
        field = None
        continue
    if field:
        entries[-1][field] += line.strip()[1:-1]
bad = 0
for e in entries:
    if sorted(re.findall(r"%[1-9]", e["msgid"])) != sorted(re.findall(r"%[1-9]", e["msgstr"])):
        print("other placeholders than the German:", e["msgid"])
        bad = 1
sys.exit(bad)
PY
then status=1; fi
msgfmt --check --statistics -o /dev/null po/en.po
exit $status
