#!/usr/bin/env bash
# The build's compile_commands.json serves clang's tools as well as the compiler: clang-tidy reads one
# source file with its recorded flags and must find no flag it rejects.
set -euo pipefail
build=${1:?usage: compile_commands_check.sh BUILD_DIR SOURCE_FILE}
source=${2:?usage: compile_commands_check.sh BUILD_DIR SOURCE_FILE}
command -v clang-tidy >/dev/null || { echo "compile_commands_check: clang-tidy not found (apt-get install clang-tidy)" >&2; exit 1; }
out=$(clang-tidy -p "$build" --checks='-*,readability-else-after-return' "$source" 2>&1) || {
  echo "$out" >&2
  echo "compile_commands_check: clang's tools cannot read $source with the flags in $build/compile_commands.json" >&2
  exit 1
}
echo "compile_commands ok"
