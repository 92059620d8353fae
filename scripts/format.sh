#!/bin/bash
# Formats every C++ file of the program, tests and tools in place with the
# repository's .clang-format. Pass --check to only list what would change.
set -euo pipefail
cd "$(dirname "$0")/.."
FORMAT=${CLANG_FORMAT:-clang-format-14}
mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' 'tools/*.h')
if [ "${1:-}" = "--check" ]; then
  exec "$FORMAT" --dry-run --Werror --style=file "${files[@]}"
fi
printf '%s\0' "${files[@]}" | xargs -0 -n 40 -P 2 "$FORMAT" -i --style=file
