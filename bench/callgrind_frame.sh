#!/usr/bin/env bash
# Instructions per busy frame of play (level 8: mosque, vehicle, both viruses, the bonus),
# its events, rules, drawing and present in the game's own host, counted by valgrind's
# callgrind: a figure that does not depend on how loaded the machine is. Builds the release
# tree when needed. Prints the frame's instructions and its busiest functions.
#   bench/callgrind_frame.sh [oyun_bench binary]
set -euo pipefail
cd "$(dirname "$0")/.."
bench="${1:-build/release/bench/oyun_bench}"
[ -x "$bench" ] || JOBS="${JOBS:-2}" bash scripts/build.sh release
frames=1000 # BM_PlayFramePresented/frames:1000
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" \
  --toggle-collect='*busy_frame*' \
  "$bench" --benchmark_filter="BM_PlayFramePresented/frames:$frames" >"$out/log" 2>&1 ||
  { cat "$out/log"; exit 1; }
callgrind_annotate --inclusive=yes "$out/callgrind.out" >"$out/annotate" 2>/dev/null
total="$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$out/log")"
echo "instructions per busy frame: $((total / frames)) ($total over $frames frames)"
echo "busiest (inclusive, per frame):"
awk -v f="$frames" -v total="$total" '/file:function/ {on = 1; next}
  on && NF >= 2 && n < 16 {v = $1; gsub(",", "", v); if (v + 0 > 0 && v + 0 < total + 0) {printf "%12d  %s\n", v / f, $0; n++}}' \
  "$out/annotate" | sed -E 's/^( *[0-9]+) +[0-9,]+ +\([^)]*\) +/\1  /' | cut -c1-150
