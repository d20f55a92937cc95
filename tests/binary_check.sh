#!/usr/bin/env bash
# The built program names no folder of the machine that built it (so that builds of one commit in two
# folders are the same bytes), and carries Debian's hardening where the build asked for it.
set -euo pipefail
exe=${1:?usage: binary_check.sh PROGRAM SOURCE_DIR BUILD_DIR HARDENED SOURCE_FROM_BUILD}
source=${2:?}
build=${3:?}
hardened=${4:?}
# The source's place relative to the build folder, which names the source's own folders when the
# build is outside it ("../../work/game"): that string alone is allowed.
relative=${5:?}
for dir in "$source" "$build"; do
  found=$(strings -a "$exe" | grep -F -- "$dir" | grep -v -x -F -- "$relative" || true)
  if [[ -n $found ]]; then
    echo "binary_check: $exe names the folder $dir:" >&2
    head -5 <<<"$found" >&2
    exit 1
  fi
done
# HARDENED: ON, NOFORTIFY (an unoptimised build, which fortify needs) or OFF.
if [[ $hardened != OFF ]]; then
  command -v hardening-check >/dev/null ||
    { echo "binary_check: hardening-check not found (apt-get install devscripts)" >&2; exit 1; }
  # Not the control flow's: Debian 12's C library starts every program from files without it (Scrt1.o,
  # crti.o), so the linker drops it from any program there, a one-line one too.
  skip=(--nocfprotection)
  [[ $hardened == NOFORTIFY ]] && skip+=(--nofortify)
  hardening-check "${skip[@]}" "$exe"
fi
echo "binary ok"
