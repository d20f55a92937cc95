#!/usr/bin/env bash
# Every C++ file of the project is as Debian's clang-format 14 writes it with the root .clang-format
# (other versions lay some lines out differently, so the check insists on that one), and no line
# passes 110 columns. To reformat:
#   clang-format-14 -i $(git ls-files '*.h' '*.cpp')
set -euo pipefail
root=${1:?usage: format_check.sh SOURCE_DIR}
cd "$root"
tool=""
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" >/dev/null && [[ "$("$candidate" --version)" == *" version 14."* ]]; then
    tool=$candidate
    break
  fi
done
if [[ -z "$tool" ]]; then
  echo "format_check: clang-format 14 not found (Debian 12: apt-get install clang-format)" >&2
  exit 1
fi
mapfile -t files < <(find src tests bench fuzz tools -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
# One run over all files; each unformatted file is named in its complaints.
mapfile -t bad < <("$tool" --dry-run --Werror "${files[@]}" 2>&1 >/dev/null |
  sed -nE 's/^([^:]+):[0-9]+:[0-9]+: error: code should be clang-formatted.*/\1/p' | sort -u)
if ((${#bad[@]})); then
  for file in "${bad[@]}"; do echo "$file: not formatted (run $tool -i on it)" >&2; done
  echo "format_check: ${#bad[@]} of ${#files[@]} files differ from $tool's output" >&2
  exit 1
fi
# clang-format leaves long string literals whole: split them into adjacent literals.
if long=$(grep -nE '.{111,}' "${files[@]}"); then
  echo "$long" | cut -c1-160 >&2
  echo "format_check: lines past 110 columns" >&2
  exit 1
fi
echo "format ok: ${#files[@]} files"
