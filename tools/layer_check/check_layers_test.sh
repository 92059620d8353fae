#!/usr/bin/env bash
# The layer check on a small tree with one new upward include and one allowed
# line whose include is gone: both are reported, by file, include and layers,
# and the check fails.
set -u
here=$(cd "$(dirname "$0")" && pwd)
tree=${1:?test tree}
output=$(bash "$here/check_layers.sh" "$tree" "$tree/layers.txt")
status=$?
if [[ $status -ne 1 ]]; then
  echo "expected exit status 1, got $status"
  exit 1
fi
diff <(echo "$output") "$tree/expected.txt"
