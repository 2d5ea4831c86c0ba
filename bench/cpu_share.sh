#!/usr/bin/env bash
# The whole game's share of one core on a busy level-8 play screen under Xvfb: at scale 1,
# at scale 2 and in full screen on 1920 x 1080, each beside a plain pygame loop drawing the
# same frame in the same run (bench/pygame_loop.py). Builds the release tree when needed.
#   bench/cpu_share.sh [seconds [game binary]]     (20 s by default)
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x build/release/bench/cpu_share ] || JOBS="${JOBS:-2}" bash scripts/build.sh release
exec build/release/bench/cpu_share "${1:-20}" "${@:2}"
