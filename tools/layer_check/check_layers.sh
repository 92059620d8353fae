#!/usr/bin/env bash
# Checks that no source file includes a header from a higher layer.
#
#   check_layers.sh <source root> <layer file>
#
# The layer file lists the layers bottom to top ("layer <name> <path>...",
# a path being a folder ending in "/" or a file; a file belongs to the layer
# of its longest matching path), then the upward includes that are still
# tolerated ("allow <file> <header>"). The check fails on an upward include
# that is not listed, and on a listed one that no longer exists, so the list
# can only shrink.
set -u

root=${1:?source root}
layer_file=${2:?layer file}

declare -a prefixes=() prefix_rank=() layer_names=()
declare -A allowed=() seen=()

rank=0
while read -r kind first rest; do
  case "$kind" in
    layer)
      layer_names[rank]=$first
      for path in $rest; do
        prefixes+=("$path")
        prefix_rank+=("$rank")
      done
      rank=$((rank + 1))
      ;;
    allow) allowed["$first $rest"]=1 ;;
    '' | '#'*) ;;
    *) echo "$layer_file: unknown line: $kind $first $rest" >&2; exit 2 ;;
  esac
done < "$layer_file"

# Sets `found` to the rank of the layer holding the path, -1 when none does.
layer_of() {
  local path=$1 best=-1 length=0 i
  found=-1
  for i in "${!prefixes[@]}"; do
    local p=${prefixes[i]}
    if [[ $path == "$p" || ($p == */ && $path == "$p"*) ]] && ((${#p} > length)); then
      length=${#p}
      best=${prefix_rank[i]}
    fi
  done
  found=$best
}

failures=0
cd "$root" || exit 2
while IFS= read -r file; do
  layer_of "$file"
  own=$found
  if ((own < 0)); then
    echo "$file: in no layer (add its folder to ${layer_file##*/})"
    failures=$((failures + 1))
    continue
  fi
  while IFS= read -r header; do
    [[ -f src/$header ]] || continue
    layer_of "src/$header"
    ((found > own)) || continue
    key="$file $header"
    if [[ -n ${allowed[$key]:-} ]]; then
      seen[$key]=1
      continue
    fi
    echo "$file includes $header: ${layer_names[own]} may not include from ${layer_names[found]}, a higher layer"
    failures=$((failures + 1))
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find src -name '*.cpp' -o -name '*.h' | sort)

while IFS= read -r key; do
  [[ -n $key && -z ${seen[$key]:-} ]] || continue
  echo "allowed upward include no longer exists: $key (remove it from ${layer_file##*/})"
  failures=$((failures + 1))
done < <(printf '%s\n' "${!allowed[@]}" | sort)

if ((failures > 0)); then
  echo "$failures layer fault(s)"
  exit 1
fi
echo "layers kept: ${#allowed[@]} upward includes still allowed"
