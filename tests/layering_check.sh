#!/usr/bin/env bash
# Each folder under src/ may include only itself and the folders before it in this order; only
# platform may include SDL or Box2D.
set -euo pipefail
src=${1:?usage: layering_check.sh SRC_DIR}
order=(platform config save battle cards presentation missions services screens console app)
status=0
for i in "${!order[@]}"; do
  folder=${order[$i]}
  [[ -d "$src/$folder" ]] || continue
  allowed=("${order[@]:0:$((i + 1))}")
  while IFS=: read -r file line include; do
    target=$(sed -E 's/.*#include *"([^/"]+)\/.*/\1/' <<<"$include")
    if [[ " ${order[*]} " == *" $target "* && " ${allowed[*]} " != *" $target "* ]]; then
      echo "$file:$line: $folder may not include $target" >&2
      status=1
    fi
  done < <(grep -rnE '^#include *"[^/"]+/' "$src/$folder" || true)
  if [[ "$folder" != platform ]]; then
    if grep -rnE '^#include *<(SDL|box2d)' "$src/$folder"; then
      echo "only src/platform may include SDL or Box2D" >&2
      status=1
    fi
  fi
done
[[ $status -eq 0 ]] && echo "layering ok"
exit $status
