#!/usr/bin/env bash
# Screenshots of the level, win and lose screens for docs/screenshots/, taken from the real
# game in its own Xvfb with xdotool (the play screens come from tulmerok-replay, see the
# scenarios beside them). Run from the repository root after a release build:
#     bash tools/art/shoot_screens.sh               # level.png, win.png, lose.png
#     bash tools/art/shoot_screens.sh en tr ru az   # languages/L_{title,play,level,lose}.png
#     bash tools/art/shoot_screens.sh play          # l1.png .. l19.png, a frame of play per level
# Needs xvfb, xdotool, x11-apps (xwd) and python3-pil.
set -euo pipefail
root=$PWD
game=$root/build/release/tulmerok
out=$root/docs/screenshots
display=:$((90 + RANDOM % 9))

# A 24-bit ZPixmap XWD dump (xwd's own format) on stdin -> PNG, its top-left 800 x 600.
xwd_to_png='
import struct, sys
from PIL import Image
d = sys.stdin.buffer.read()
f = struct.unpack(">25I", d[:100])
size, w, h, order, bpp, stride, ncolors = f[0], f[4], f[5], f[7], f[11], f[12], f[19]
pix = d[size + 12 * ncolors:]
mode = "BGRX" if order == 0 else "XRGB"
im = Image.frombuffer("RGB", (w, h), pix, "raw", mode, stride, 1)
im.crop((0, 0, 800, 600)).save(sys.argv[1])
'

lang=() # --lang L for the languages' screenshots

# name, save.txt contents, what to do once "Davam" is held ("title": take the title screen),
# seconds to wait
shoot() {
  local name=$1 save=$2 act=$3 wait=$4
  local dir
  dir=$(mktemp -d)
  ln -s "$root"/assets/* "$dir"/
  printf '%s' "$save" > "$dir/save.txt"
  Xvfb "$display" -screen 0 800x600x24 -nolisten tcp > /dev/null 2>&1 &
  local xvfb=$!
  sleep 1
  (cd "$dir" && HOME=$dir XDG_CONFIG_HOME=$dir XDG_DATA_HOME=$dir DISPLAY=$display \
     SDL_AUDIODRIVER=dummy exec "$game" --window --no-record "${lang[@]}" > /dev/null 2>&1) &
  local gamepid=$!
  local win=""
  for _ in $(seq 50); do
    win=$(DISPLAY=$display xdotool search --name '^Tulmerok$' 2>/dev/null | head -1) && [ -n "$win" ] && break
    sleep 0.2
  done
  if [ "$act" = title ]; then
    sleep 2
  else
    sleep 16.5 # the title music holds the title screen still
    DISPLAY=$display xdotool mousemove --window "$win" 400 384 mousedown 1
    sleep 0.2
    DISPLAY=$display xdotool mouseup 1
    eval "$act"
  fi
  sleep "$wait"
  DISPLAY=$display xwd -root -silent | /usr/bin/python3 -c "$xwd_to_png" "$out/$name.png"
  kill "$gamepid" 2> /dev/null || true
  wait "$gamepid" 2> /dev/null || true
  kill "$xvfb" 2> /dev/null || true
  wait "$xvfb" 2> /dev/null || true
  rm -rf "$dir"
}

# The level screen from a recorded game that reaches it (tests/demos/davam_level_saxla.demo:
# the level screen from frame 18 to the end at 87, its buttons shown by frame 80), so no
# chase after a bonus that comes where chance puts it.
shoot_level() {
  local name=$1 dir
  dir=$(mktemp -d)
  ln -s "$root"/assets/* "$dir"/
  Xvfb "$display" -screen 0 800x600x24 -nolisten tcp > /dev/null 2>&1 &
  local xvfb=$!
  sleep 1
  (cd "$dir" && HOME=$dir XDG_CONFIG_HOME=$dir XDG_STATE_HOME=$dir DISPLAY=$display \
     SDL_AUDIODRIVER=dummy "$game" --window "${lang[@]}" --speed 8 \
     --playback "$root/tests/demos/davam_level_saxla.demo" --screenshot "80=$out/$name.png" \
     > /dev/null 2>&1)
  kill "$xvfb" 2> /dev/null || true
  wait "$xvfb" 2> /dev/null || true
  rm -rf "$dir"
}

if [ "${1:-}" = play ]; then
  # A frame of real play at every level, from the scenarios beside the pictures (the record
  # names the level; the frame shot is the scenario's last).
  for l in $(seq 19); do
    frames=$(/usr/bin/python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["frames"])' "$out/l$l.json")
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$root/build/release/tulmerok-replay" --assets "$root/assets" \
      --screenshot "$frames=$out/l$l.png" "$out/l$l.json" > /dev/null
  done
  echo "wrote $out/l1.png .. l19.png"
  exit 0
fi

if [ $# -gt 0 ]; then
  # Every text of the game in each language: the title, a frame of play at level 7 (every
  # building's caption), the level screen and the lose screen.
  mkdir -p "$out/languages"
  for l in "$@"; do
    lang=(--lang "$l")
    shoot "languages/${l}_title" "" title 0
    shoot "languages/${l}_play" "5-6-0-0-9-0-7-900-0-" \
      'DISPLAY=$display xdotool mousemove --window "$win" 400 300' 1
    shoot "languages/${l}_lose" "5-6-0-0-0-0-1-100-0-" \
      'DISPLAY=$display xdotool mousemove --window "$win" 300 60' 4
    shoot_level "languages/${l}_level"
  done
  echo "wrote $out/languages/"
  exit 0
fi

# Level 20 from the save: the win screen at once.
shoot win "5-6-0-0-2-0-20-100-0-" ":" 2
# No life left: stand in the enemy's way along the top.
shoot lose "5-6-0-0-0-0-1-100-0-" 'DISPLAY=$display xdotool mousemove --window "$win" 300 60' 4
shoot_level level
echo "wrote $out/level.png $out/win.png $out/lose.png"
