#!/usr/bin/env bash
# The scripts' wait for the package manager's locks, on a lock file of its own
# held by flock(1): no root, no network, nothing installed (apt-get and sudo
# are stubs that note being called).
#   - a held lock is waited for, then its holder is named and the install
#     stops before apt-get;
#   - a lock let go during the wait lets the install go on;
#   - a lock held on another file, or no lock, costs no wait;
#   - nothing missing installs nothing and waits for no lock.
set -u
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
holder=""
cleanup() {
  if [ -n "$holder" ]; then kill "$holder" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/bin"
for stub in apt-get sudo; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/calls"\n[ "%s" = sudo ] && exec "$@"\nexit 0\n' \
         "$stub" "$work" "$stub" >"$work/bin/$stub"
  chmod +x "$work/bin/$stub"
done
lock="$work/lock-frontend"
other="$work/other-lock"
touch "$lock" "$other"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Holds <file> for <seconds> in the background; flock -o keeps the lock in
# flock's own process, so ending that process lets it go.
hold() {
  flock -o "$1" sleep "$2" >/dev/null 2>&1 &
  holder=$!
  local tries=0
  until grep -q " $holder " /proc/locks; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ]; then
      echo "flock never took $1"
      exit 1
    fi
    sleep 0.1
  done
}
let_go() {
  kill "$holder" 2>/dev/null
  wait "$holder" 2>/dev/null
  holder=""
}

# install <wait seconds> <package>...: the scripts' install step on the test
# lock; prints what it said and "status N".
install() {
  local wait=$1
  shift
  PATH="$work/bin:$PATH" bash -c '
    source "$1/common.sh"
    PACKAGE_LOCKS=("$2/no-such-lock" "$2/lock-frontend")
    PACKAGE_LOCK_WAIT=$3
    shift 3
    install_packages "$@"' _ "$here" "$work" "$wait" "$@" 2>&1
  echo "status $?"
}

missing=skyvelle-package-that-is-not-installed

# Held throughout: named after the wait, and apt-get never runs.
hold "$lock" 60
start=$SECONDS
output=$(install 2 "$missing")
took=$((SECONDS - start))
let_go
grep -q "status 1" <<<"$output" || fail "a held lock did not stop the install: $output"
grep -q "process [0-9]* (flock: flock -o $lock sleep 60) holds $lock" <<<"$output" ||
  fail "the holder is not named: $output"
[ "$took" -ge 1 ] || fail "no wait before giving up (${took} s)"
[ ! -e "$work/calls" ] || fail "apt-get ran under a held lock: $(cat "$work/calls")"

# Let go during the wait: the install goes on.
hold "$lock" 60
(sleep 2 && kill "$holder") &
output=$(install 30 "$missing")
wait
let_go
grep -q "status 0" <<<"$output" || fail "the install did not go on once the lock was free: $output"
grep -q "Waiting up to 30 s" <<<"$output" || fail "the wait was not told: $output"
grep -q "apt-get .*install .*$missing" "$work/calls" 2>/dev/null || fail "apt-get install did not run"
rm -f "$work/calls"

# Another file's lock, and no lock: no wait.
hold "$other" 60
output=$(install 30 "$missing")
let_go
grep -q "status 0" <<<"$output" || fail "another file's lock stopped the install: $output"
if grep -q "Waiting" <<<"$output"; then fail "waited for another file's lock: $output"; fi
rm -f "$work/calls"

# Nothing missing: no wait, no apt-get, even under a held lock.
hold "$lock" 60
output=$(install 30 bash)
let_go
grep -q "status 0" <<<"$output" || fail "nothing missing, yet: $output"
if grep -q "Waiting" <<<"$output"; then fail "waited with nothing to install: $output"; fi
[ ! -e "$work/calls" ] || fail "apt-get ran with nothing missing: $(cat "$work/calls")"

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "package lock wait: all cases hold"
