#!/usr/bin/env bash
# The background's copy by SDL_BlitSurface beside copy_pixels on both desktop builds: the
# Windows build's under Wine (tests/windows/copy_timing.cpp, from the zip's folder, with a
# Wine prefix of its own), then the Linux build's BM_BackgroundCopy. Builds what is missing.
#   bench/copy_wine.sh [rounds]     (30 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x build/release/bench/oyun_bench ] || JOBS="${JOBS:-2}" bash scripts/build.sh release
# shellcheck source=bench/wine_game.sh
source bench/wine_game.sh copy-wine
cp build/win64/tests/windows/copy_timing.exe "$game/"
echo "== the Windows build under Wine"
(cd "$game" && "$wine" copy_timing.exe 'data\fon.jpg' "${1:-30}")
echo "== the Linux build"
build/release/bench/oyun_bench --benchmark_filter=BM_BackgroundCopy --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true
