#!/usr/bin/env bash
# The built program names no folder of the machine that built it (so that builds of one commit in two
# folders are the same bytes), and carries Debian's hardening where the build asked for it.
set -euo pipefail
exe=${1:?usage: binary_check.sh PROGRAM SOURCE_DIR BUILD_DIR HARDENED}
source=${2:?}
build=${3:?}
hardened=${4:?}
for dir in "$source" "$build"; do
  if grep -q -a -F -- "$dir" "$exe"; then
    echo "binary_check: $exe names the folder $dir:" >&2
    strings -a "$exe" | grep -F -- "$dir" | head -5 >&2
    exit 1
  fi
done
if [[ $hardened == ON ]]; then
  command -v hardening-check >/dev/null ||
    { echo "binary_check: hardening-check not found (apt-get install devscripts)" >&2; exit 1; }
  # Not the control flow's: Debian 12's C library starts every program from files without it (Scrt1.o,
  # crti.o), so the linker drops it from any program there, a one-line one too.
  hardening-check --nocfprotection "$exe"
fi
echo "binary ok"
