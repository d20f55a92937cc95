#!/usr/bin/env bash
# Installs the Debian packages the build needs, or says exactly which command to run.
# Sourced by play and test; "extra" packages (for the window test) are passed as arguments.
set -euo pipefail

lb_packages=(cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libfontconfig-dev fonts-dejavu-core fonts-droid-fallback
  libunibreak-dev gettext
  libbox2d-dev nlohmann-json3-dev libfmt-dev libcli11-dev zlib1g-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev clang-format clang-tidy python3 "$@")

missing=()
for p in "${lb_packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  if [[ $(id -u) -eq 0 ]]; then
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi
