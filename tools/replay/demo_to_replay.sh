#!/usr/bin/env bash
# Turns a play screen of a recorded game into a regression replay: tests/replays/NAME.json
# (the scenario: record, seed, the pointer of every frame) and NAME.jsonl (its trace).
#   usage: tools/replay/demo_to_replay.sh DEMO NAME [PLAY_SCREEN [BUILD_DIR]]
# PLAY_SCREEN counts the demo's play screens from 1 (default 1); BUILD_DIR defaults to
# build/release. An existing replay of that name is never overwritten.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
if [ $# -lt 2 ] || [ $# -gt 4 ]; then
  echo "usage: $0 DEMO NAME [PLAY_SCREEN [BUILD_DIR]]" >&2
  exit 2
fi
demo=$1 name=$2 play=${3:-1} build=${4:-$root/build/release}
replay="$build/tulmerok-replay"
case "$name" in
  *[!a-z0-9_]* | '') echo "$0: NAME takes a-z, 0-9 and _ only, not '$name'" >&2; exit 2 ;;
esac
if [ ! -x "$replay" ]; then
  echo "$0: no $replay; build first" >&2
  exit 2
fi
scenario="$root/tests/replays/$name.json"
if [ -e "$scenario" ]; then
  echo "$0: $scenario exists already" >&2
  exit 2
fi
"$replay" --assets "$root/assets" --demo "$demo" --play "$play" --scenario > "$scenario.tmp"
"$replay" --assets "$root/assets" "$scenario.tmp" > "${scenario%.json}.jsonl.tmp"
mv "$scenario.tmp" "$scenario"
mv "${scenario%.json}.jsonl.tmp" "${scenario%.json}.jsonl"
echo "$name: $(wc -l < "${scenario%.json}.jsonl") trace lines; add both files to git"
