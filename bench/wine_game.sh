# shellcheck shell=bash disable=SC2034  # `wine` and `game` are for the script that sources it
# Sourced by the benchmarks that run the Windows build under Wine, from the project's root:
# builds the zip (scripts/build-windows.sh) and unzips it into a folder of its own with a Wine
# prefix of its own, both removed on exit. Sets `work`, `wine` and `game` (the unzipped folder).
#   source bench/wine_game.sh NAME     (NAME names the temporary folder)
mapfile -t built < <(bash scripts/build-windows.sh) # the zip, then the installer
work=$(mktemp -d "${TMPDIR:-/tmp}/tulmerok-$1.XXXXXX")
wine=/usr/lib/wine/wine64
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  "${wine%64}server64" -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
unzip -q "${built[0]}" -d "$work/unzipped"
game=$(echo "$work"/unzipped/tulmerok-*-win64)
"$wine" wineboot -i >/dev/null 2>&1 || true
