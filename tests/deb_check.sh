#!/usr/bin/env bash
# Packages this build tree as a .deb, unpacks it into a throwaway root and runs the unpacked game
# headless from another folder: it must find its assets beside itself. The package must depend on what
# the program links and on its fonts, and pass lintian.
set -euo pipefail
build=${1:?usage: deb_check.sh BUILD_DIR}
for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
  command -v "$tool" >/dev/null ||
    { echo "deb_check: $tool not found (apt-get install dpkg-dev lintian; scripts/test does)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" -D CPACK_PACKAGING_INSTALL_PREFIX=/usr \
  >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; exit 1; }
deb=$(ls "$work"/out/lanekeep_*.deb)

depends=$(dpkg-deb -f "$deb" Depends)
for package in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 fonts-dejavu-core; do
  [[ ", $depends," == *", $package"[\ ,]* ]] ||
    { echo "deb_check: Depends lacks $package: $depends" >&2; exit 1; }
done

dpkg -x "$deb" "$work/root"
game=$work/root/usr/games/lanekeep
[[ -x $game ]] || game=$work/root/usr/bin/lanekeep
mkdir "$work/elsewhere"
(cd "$work/elsewhere" && env -u LB_ASSETS_DIR "$game" --headless --frames 60 --data-dir "$work/data") ||
  { echo "deb_check: the unpacked game failed" >&2; exit 1; }
header=$(head -1 "$work/data/game.log")
[[ $header == *"; assets: $work/root/usr/share/lanekeep" ]] ||
  { echo "deb_check: the unpacked game read other assets: $header" >&2; exit 1; }

# A build tree's program sits in bin/; scripts/package puts it in /usr/games and passes lintian whole.
lintian --fail-on error,warning --suppress-tags package-section-games-but-contains-no-game "$deb" \
  >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log" >&2; echo "deb_check: lintian" >&2; exit 1; }
echo "deb ok: $(basename "$deb")"
