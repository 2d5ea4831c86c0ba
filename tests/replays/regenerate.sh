#!/usr/bin/env bash
# Rewrites every expected trace tests/replays/*.jsonl from its scenario with the current
# tulmerok-replay and the real assets. Run it only when a change to the play rules or the
# trace format is meant to change the traces, and say why in the commit.
#   usage: tests/replays/regenerate.sh [BUILD_DIR]   (default: build/release)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build/release}
replay="$build/tulmerok-replay"
if [ ! -x "$replay" ]; then
  echo "regenerate.sh: no $replay; build first" >&2
  exit 2
fi
for scenario in "$here"/*.json; do
  expected="${scenario%.json}.jsonl"
  "$replay" --assets "$root/assets" "$scenario" > "$expected.tmp"
  mv "$expected.tmp" "$expected"
  echo "$(basename "$expected"): $(wc -l < "$expected") lines"
done
