#!/usr/bin/env bash
# Each folder under src/ may include only itself and the folders before it in the order given (a file
# belongs to the longest folder of the list its path starts with); only platform/sdl may include SDL
# and only platform/physics Box2D.
set -euo pipefail
src=${1:?usage: layering_check.sh SRC_DIR FOLDER... (the folders in layering order, from CMakeLists.txt)}
shift
order=("$@")
((${#order[@]})) || { echo "layering_check: no folders given" >&2; exit 2; }

# The index in `order` of the folder a path (relative to src/) belongs to, or -1.
rank_of() {
  local path=$1 best=-1 best_len=0 i
  for i in "${!order[@]}"; do
    local folder=${order[$i]}
    if [[ "$path" == "$folder/"* && ${#folder} -gt $best_len ]]; then
      best=$i
      best_len=${#folder}
    fi
  done
  echo "$best"
}

status=0
while IFS= read -r file; do
  rel=${file#"$src"/}
  own=$(rank_of "$rel")
  if ((own < 0)); then
    echo "$file: in no folder of the layering order" >&2
    status=1
    continue
  fi
  while IFS=: read -r line include; do
    target=$(sed -E 's/.*#include *"([^"]+)".*/\1/' <<<"$include")
    [[ -e "$src/$target" ]] || continue
    rank=$(rank_of "$target")
    if ((rank > own)); then
      echo "$file:$line: ${order[$own]} may not include ${order[$rank]} ($target)" >&2
      status=1
    fi
  done < <(grep -nE '^#include *"' "$file" || true)
  # The backends are the only doors to SDL and Box2D: the rest of the engine sees their interfaces.
  if [[ "$rel" != platform/sdl/* ]] && grep -nE '^#include *<SDL' "$file"; then
    echo "$file: only src/platform/sdl may include SDL" >&2
    status=1
  fi
  if [[ "$rel" != platform/physics/* ]] && grep -nE '^#include *<box2d' "$file"; then
    echo "$file: only src/platform/physics may include Box2D" >&2
    status=1
  fi
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
[[ $status -eq 0 ]] && echo "layering ok"
exit $status
