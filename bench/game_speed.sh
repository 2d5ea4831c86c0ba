#!/usr/bin/env bash
# The play screen's frame period at each game speed: the busy level 8 (38 frames a second by
# the rules) continued under Xvfb for a few seconds at each speed, the middle period between
# frames that follow each other read from the game's frame lines (TULMEROK_TEST_FRAME_LINES),
# beside the rules' own period. Sounds' pauses lengthen some periods; the middle one is the
# frame clock's.
#   bench/game_speed.sh [seconds [speed...]]     (6 s; 100 90 80 70 60 50 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
[ -x build/release/tulmerok ] || JOBS="${JOBS:-2}" bash scripts/build.sh release
seconds=${1:-6}
shift || true
speeds=("$@")
[ ${#speeds[@]} -gt 0 ] || speeds=(100 90 80 70 60 50)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for speed in "${speeds[@]}"; do
  dir=$work/$speed
  mkdir -p "$dir"
  cp assets/*.png assets/*.jpg assets/*.wav "$dir/"
  printf '5-6-0-0-60-0-8-1000-0-' > "$dir/save.txt"
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3> "$dir/display" > /dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do [ -s "$dir/display" ] && break; sleep 0.1; done
  display=:$(cat "$dir/display")
  (cd "$dir" && HOME=$dir XDG_CONFIG_HOME=$dir XDG_STATE_HOME=$dir DISPLAY=$display \
     SDL_AUDIODRIVER=dummy TULMEROK_TEST_FRAME_LINES=1 exec "$root/build/release/tulmerok" \
     --window --no-record --no-title-wait --game-speed "$speed" > /dev/null 2> "$dir/err") &
  game=$!
  win=""
  for _ in $(seq 50); do
    win=$(DISPLAY=$display xdotool search --name '^Tulmerok$' 2> /dev/null | head -1) && [ -n "$win" ] && break
    sleep 0.2
  done
  sleep 0.5
  # "Davam", then the pointer on the field.
  DISPLAY=$display xdotool mousemove --window "$win" 400 384 mousedown 1
  sleep 0.3
  DISPLAY=$display xdotool mouseup 1 mousemove --window "$win" 200 300
  sleep "$seconds"
  kill "$game" 2> /dev/null || true
  wait "$game" 2> /dev/null || true
  kill "$xvfb" 2> /dev/null || true
  /usr/bin/python3 - "$dir/err" "$speed" <<'PY'
import sys
frames = []
for line in open(sys.argv[1]):
    w = line.split()
    if len(w) == 3 and w[0] == "frame":
        frames.append((int(w[1]), float(w[2])))
periods = sorted(b[1] - a[1] for a, b in zip(frames, frames[1:]) if b[0] == a[0] + 1)
speed = int(sys.argv[2])
rules = 1000 / 38 * 100 / speed
print("game speed %3d %%: %4d frames, middle period %6.2f ms (the rules' at this speed %6.2f ms)"
      % (speed, len(frames), 1000 * periods[len(periods) // 2], rules))
PY
done
