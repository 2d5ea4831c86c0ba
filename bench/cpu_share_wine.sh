#!/usr/bin/env bash
# The Windows build's share of one core under Wine beside the Linux build's, in one run of
# bench/cpu_share (level 8, scale 1, with the pygame reference): builds the zip
# (scripts/build-windows.sh) and the release tree when needed, unzips the zip into a folder
# of its own with a Wine prefix of its own.
#   bench/cpu_share_wine.sh [seconds]     (20 s by default)
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x build/release/bench/cpu_share ] || JOBS="${JOBS:-2}" bash scripts/build.sh release
# shellcheck source=bench/wine_game.sh
source bench/wine_game.sh cpu-wine
# The game's Wine starts its own server, so that the server's share is counted with it.
"${wine%64}server64" -k 2>/dev/null || true
"${wine%64}server64" -w 2>/dev/null || true
TULMEROK_WINDOWS_GAME="$game/tulmerok.exe" \
  build/release/bench/cpu_share "${1:-20}" "$PWD/build/release/tulmerok" "scale 1"
