#!/usr/bin/env bash
# Fails when one of the given programs needs SDL2 at run time (a NEEDED entry
# of its dynamic section): the core test programs and the asset tools must
# build and run on a machine without it.
#
#   check_no_media_links.sh <program>...
#
# Exits 77 (a skip for CTest) when readelf is not installed.
set -u

if ! command -v readelf >/dev/null 2>&1; then
  echo "readelf not found: the link check is skipped"
  exit 77
fi

status=0
for program in "$@"; do
  if ! needed=$(readelf -d "$program" 2>&1); then
    echo "$program: not readable as a program: $needed"
    status=1
    continue
  fi
  media=$(grep 'NEEDED' <<<"$needed" | grep -oE 'libSDL2[^]]*')
  if [ -n "$media" ]; then
    echo "$program needs $(tr '\n' ' ' <<<"$media")"
    status=1
  fi
done
if [ "$status" -eq 0 ]; then
  echo "$# programs, none needs SDL2"
fi
exit "$status"
