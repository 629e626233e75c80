#!/usr/bin/env bash
# Checks that every C++ source file under src/, tests/ and bench/ is laid out as the root
# .clang-format says, with clang-format 14 (Debian 12's, installed by scripts/setup.sh): other
# versions lay out some code differently. Lists the files that differ and fails if there are
# any; `clang-format-14 -i FILE` formats one. Usable by hand from any folder.
set -euo pipefail
cd "$(dirname "$0")/.."

find_clang_format() {
  if command -v clang-format-14 >/dev/null; then
    echo clang-format-14
  elif command -v clang-format >/dev/null &&
    clang-format --version | grep -Eq 'clang-format version 14\.'; then
    echo clang-format
  else
    echo "check_format: clang-format 14 not found (scripts/setup.sh installs it)" >&2
    return 1
  fi
}

clang_format=$(find_clang_format)
style="file:$PWD/.clang-format"

formatted=$(mktemp)
trap 'rm -f "$formatted"' EXIT

differing=()
while IFS= read -r -d '' file; do
  if ! "$clang_format" --style="$style" "$file" >"$formatted"; then
    echo "check_format: $clang_format failed on $file" >&2
    exit 2
  fi
  if ! cmp -s "$file" "$formatted"; then
    differing+=("$file")
  fi
done < <(find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)

if [ ${#differing[@]} -gt 0 ]; then
  echo "Not formatted as .clang-format says (${#differing[@]} files):"
  printf '  %s\n' "${differing[@]}"
  exit 1
fi
echo "All source files are formatted."
