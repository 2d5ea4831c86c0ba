#!/usr/bin/env bash
# The files the game itself is given, end to end on SDL's dummy drivers. Its own outputs
# (--screenshot, --record) and what a playback leaves: something that is not a file the game
# may replace is refused before the window opens (status 2, one line); a picture that cannot
# be written or a frame that never came is said, status 1; a playback writes no file,
# settings included. And its images and sounds cut short: the start ends with one line
# naming the file, status 1.
#
# usage: game_files_test.sh GAME ASSETS DEMO
set -uo pipefail
game=$1
assets=$2
demo=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
bad() {
  failed=1
  printf 'FAIL: %s\n' "$*"
}

halve() { truncate -s $(($(stat -c %s "$1") / 2)) "$1"; }

# Runs the game in a copy of the assets with a settings folder of its own; sets $status and
# $err (its standard error).
run() {
  rm -rf "$work/game" "$work/config" "$work/state"
  cp -r "$assets/." "$work/game/"
  mkdir -p "$work/config/tulmerok"
  printf '[sound]\nmute = 1\n' >"$work/config/tulmerok/settings.ini"
  printf '5-6-0-9-9-0-1-200-0-' >"$work/game/save.txt"
  audio=dummy
  [ -n "${prepare:-}" ] && eval "$prepare"
  (cd "$work/game" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=$audio LANGUAGE=en LANG=C.UTF-8 \
    XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" \
    timeout 30 "$game" "$@" >"$work/out" 2>"$work/err" </dev/null)
  status=$?
  err=$(cat "$work/err")
}

# name | what to prepare in the game's folder | arguments | status | what the line says
cases=(
  "screenshot_fifo|mkfifo $work/game/pipe.png|--screenshot 1=pipe.png|2|cannot write 'pipe.png': not a regular file"
  "screenshot_device||--screenshot 1=/dev/full|2|cannot write '/dev/full': not a regular file"
  "screenshot_directory|mkdir $work/game/shots|--screenshot 1=shots|2|cannot write 'shots': not a regular file"
  "screenshot_link|ln -s $work/victim $work/game/shot.png|--screenshot 1=shot.png|2|cannot write 'shot.png': a symbolic link"
  "record_fifo|mkfifo $work/game/pipe|--record pipe|2|cannot write 'pipe': not a regular file"
  "record_device||--record /dev/full|2|cannot write '/dev/full': not a regular file"
  "record_dangling_link|ln -s $work/made $work/game/game.demo|--record game.demo|2|cannot write 'game.demo': a symbolic link"
  "record_save||--record save.txt|2|--record would overwrite save.txt"
  "record_save_by_another_name|ln $work/game/save.txt $work/game/other|--record other|2|--record would overwrite save.txt"
  "record_settings||--record $work/config/tulmerok/settings.ini|2|--record would overwrite $work/config/tulmerok/settings.ini"
  "playback_picture_in_no_folder||--playback $demo --speed 64 --screenshot 1=none/1.png|1|cannot write 'none/1.png': No such file or directory"
  "playback_frame_never_came||--playback $demo --speed 64 --screenshot 99999999=late.png|1|frame 99999999 never came: 'late.png' not written"
  "playback_picture_written||--playback $demo --speed 64 --screenshot 5=five.png|0|"
  "playback_writes_no_file||--playback $demo --speed 64 --scale 2 --fullscreen|0|"
  # ALSA without a sound card (as here) complains of every device it tries: none of it shows.
  "playback_through_alsa|audio=alsa|--playback $demo --speed 64|0|"
  "fon_jpg_cut_in_half|halve $work/game/fon.jpg|--no-record|1|cannot read 'fon.jpg' in $work/game: damaged JPEG image (the file ends before its picture does)"
  "meg_jpg_cut_in_half|halve $work/game/meg.jpg|--no-record|1|cannot read 'meg.jpg' in $work/game: damaged JPEG image (the file ends before its picture does)"
  "selvan_wav_cut_in_half|halve $work/game/selvan.wav|--no-record|1|cannot read 'selvan.wav' in $work/game: damaged WAV sound (the file ends before its sound does)"
  "crash_wav_cut_to_200_bytes|truncate -s 200 $work/game/crash.wav|--no-record|1|cannot read 'crash.wav' in $work/game: damaged WAV sound (the file ends before its sound does)"
  "crash_wav_bare_header|truncate -s 44 $work/game/crash.wav|--no-record|1|cannot read 'crash.wav' in $work/game: damaged WAV sound (the file ends before its sound does)"
)
printf 'old' >"$work/victim"
for c in "${cases[@]}"; do
  IFS='|' read -r name prepare args want says <<<"$c"
  # shellcheck disable=SC2086 # the arguments are words
  run $args
  [ "$status" = "$want" ] || bad "$name: status $status, not $want ($err)"
  if [ -n "$says" ]; then
    [ "$err" = "tulmerok: $says" ] || bad "$name: said '$err', not 'tulmerok: $says'"
  else
    [ -z "$err" ] || bad "$name: said '$err'"
  fi
  [ "$(cat "$work/victim")" = old ] || bad "$name: wrote through the link"
  [ ! -e "$work/made" ] || bad "$name: made the link's target"
  [ "$(cat "$work/game/save.txt")" = 5-6-0-9-9-0-1-200-0- ] || bad "$name: save.txt changed"
  [ "$(cat "$work/config/tulmerok/settings.ini")" = "$(printf '[sound]\nmute = 1')" ] ||
    bad "$name: settings.ini changed"
  case $name in
    playback_*)
      [ -z "$(ls -A "$work/state" 2>/dev/null)" ] || bad "$name: a playback left a recording"
      [ "$(ls -A "$work/config/tulmerok")" = settings.ini ] || bad "$name: the settings folder changed"
      ;;
  esac
  [ "$name" != playback_picture_written ] || [ "$(head -c 4 "$work/game/five.png" | od -An -c | tr -d ' ')" = "211PNG" ] ||
    bad "$name: five.png is no PNG"
  echo "$name: status $status"
done
[ "$failed" -eq 0 ]
