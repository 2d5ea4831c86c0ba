#!/usr/bin/env bash
# Installs the game into a staging tree (DESTDIR, prefix /usr), checks what landed where,
# validates the desktop entry and the AppStream metainfo, and drives the installed
# launcher against a throw-away XDG_DATA_HOME. No root, no network.
#
# usage: install_test.sh BUILD_DIR [CMAKE] [PROJECT_VERSION] [BINDIR] [ASSETS_DIR]
# BINDIR and ASSETS_DIR: where the build installs the programs and the assets, relative to
# the prefix (the usual layout's bin and share/tulmerok/assets by default; the Debian
# package's build configures the games layout, games and share/games/tulmerok).
set -uo pipefail

build=$(cd "$1" && pwd)
cmake=${2:-cmake}
version=${3:-}
bindir=${4:-bin}
assetsdir=${5:-share/tulmerok/assets}
src=$(cd "$(dirname "$0")/.." && pwd)
app_id=org.tulmerok.Tulmerok

# Blanks in every path the launcher sees: staging tree, data home, probe.
work=$(mktemp -d "${TMPDIR:-/tmp}/tulmerok install.XXXXXX")
manifest=$build/install_manifest.txt
# Installing rewrites the build tree's manifest; keep the developer's own for uninstalling.
if [ -f "$manifest" ]; then cp -p "$manifest" "$work/manifest.kept"; fi
cleanup() {
  if [ -f "$work/manifest.kept" ]; then cp -p "$work/manifest.kept" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$work"
}
trap cleanup EXIT

passed=0
failed=0
ok() { passed=$((passed + 1)); }
bad() { failed=$((failed + 1)); printf 'FAIL: %s\n' "$*"; }
# check DESCRIPTION COMMAND...: passes when the command succeeds.
check() {
  local what=$1
  shift
  if "$@" >"$work/check.log" 2>&1; then ok; else bad "$what" && sed 's/^/  /' "$work/check.log"; fi
}
same() { # same DESCRIPTION EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then ok; else bad "$1"$'\n'"  expected: $2"$'\n'"  actual:   $3"; fi
}

stage_install() { # stage_install STAGE PREFIX
  DESTDIR="$1" "$cmake" --install "$build" --prefix "$2" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; bad "cmake --install into $1 with prefix $2"; exit 1; }
}

# ---------------------------------------------------------------------------
# What lands where.
stage="$work/stage one"
stage_install "$stage" /usr
root=$stage/usr
data_assets=$root/$assetsdir

check "game binary installed" test -x "$root/$bindir/tulmerok" -a -f "$root/$bindir/tulmerok"
check "launcher installed" test -x "$root/$bindir/tulmerok-launch" -a -f "$root/$bindir/tulmerok-launch"
check "launcher has its assets path filled in" bash -c '! grep -q "@TULMEROK" "$1"' _ "$root/$bindir/tulmerok-launch"
desktop=$root/share/applications/$app_id.desktop
metainfo=$root/share/metainfo/$app_id.metainfo.xml
check "desktop entry installed" test -f "$desktop"
check "metainfo installed" test -f "$metainfo"
for page in tulmerok tulmerok-launch; do
  check "man page $page(6) installed" test -f "$root/share/man/man6/$page.6"
done

png_size() { # prints WIDTHxHEIGHT from the PNG header
  local w h
  read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$1")
  printf '%sx%s' "$w" "$h"
}
for size in 16 32 48 64 128 256; do
  icon=$root/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  if [ -f "$icon" ]; then
    same "icon in ${size}x${size} has that size" "${size}x${size}" "$(png_size "$icon")"
  else
    bad "icon missing: $icon"
  fi
done

# Exactly the images and sounds of assets/, nothing else (no save.txt from playing there).
expected_assets=$(cd "$src/assets" && ls -1 -- *.png *.jpg *.wav 2>/dev/null | sort)
installed_assets=$(cd "$data_assets" && ls -1A | sort)
same "installed assets are the images and sounds of assets/" "$expected_assets" "$installed_assets"
check "no save.txt anywhere in the install" test -z "$(find "$stage" -name save.txt)"

check "desktop-file-validate" desktop-file-validate "$desktop"
check "appstreamcli validate" appstreamcli validate --no-net "$metainfo"

# The pieces must name each other: desktop Exec and Icon, metainfo launchable and release.
exec_cmd=$(sed -n 's/^Exec=//p' "$desktop")
check "desktop Exec ($exec_cmd) is an installed program" test -x "$root/$bindir/${exec_cmd%% *}"
same "desktop Icon is the installed icon name" "$app_id" "$(sed -n 's/^Icon=//p' "$desktop")"
same "metainfo launchable is the desktop entry" "$app_id.desktop" \
  "$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")"
if [ -n "$version" ]; then
  same "newest metainfo release is the project version" "$version" \
    "$(sed -n 's:.*<release version="\([^"]*\)".*:\1:p' "$metainfo" | head -n1)"
fi

# Uninstalling from the manifest (whose paths leave out DESTDIR) removes every file.
listed=$(sort "$manifest")
present=$(cd "$stage" && find . \( -type f -o -type l \) | sed 's:^\.::' | sort)
same "install manifest lists exactly the installed files" "$present" "$listed"

# ---------------------------------------------------------------------------
# The launcher. A probe stands in for the game: it records where it was started and
# what that directory held, as "name -> resolved target" lines.
probe="$work/probe dir/game probe"
mkdir -p "${probe%/*}"
cat >"$probe" <<'EOF'
#!/bin/sh
pwd >"$PROBE_OUT.cwd"
printf '%s\n' "$@" >"$PROBE_OUT.args"
for f in * .[!.]*; do
  [ -e "$f" ] || [ -L "$f" ] || continue
  if [ -L "$f" ]; then printf '%s -> %s\n' "$f" "$(readlink -f -- "$f")"; else printf '%s\n' "$f"; fi
done >"$PROBE_OUT.ls"
EOF
chmod +x "$probe"

xdg="$work/data home"
data=$xdg/tulmerok
export HOME="$work/home"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# Started through a symlink elsewhere, as a menu or a PATH entry might: it must still
# find its own tree.
mkdir -p "$work/path bin"
ln -s "$root/$bindir/tulmerok-launch" "$work/path bin/tulmerok-launch"

run=0
launch() { # launch [LAUNCHER]: runs the probe through the launcher; sets rc, out, err
  run=$((run + 1))
  export PROBE_OUT="$work/run$run"
  rm -f "$PROBE_OUT.cwd" "$PROBE_OUT.ls"
  XDG_DATA_HOME="$xdg" TULMEROK_LAUNCH_EXEC="$probe" "${1:-$work/path bin/tulmerok-launch}" \
    >"$PROBE_OUT.out" 2>"$PROBE_OUT.err"
  rc=$?
  err=$(cat "$PROBE_OUT.err")
}
links_for() { # the probe's listing expected for an assets directory, plus extra lines
  local dir=$1
  shift
  { for f in "$dir"/*; do printf '%s -> %s\n' "${f##*/}" "$f"; done; printf '%s\n' "$@"; } |
    sed '/^$/d' | LC_ALL=C sort
}
listing() { LC_ALL=C sort "$PROBE_OUT.ls" 2>/dev/null; }

# A first start creates the directory and links every asset there, then starts the game in it.
launch
same "first start: exit status" 0 "$rc"
same "first start: nothing on stderr" "" "$err"
same "first start: game runs in the data directory" "$data" "$(cat "$PROBE_OUT.cwd" 2>/dev/null)"
same "first start: one link per installed asset" "$(links_for "$data_assets")" "$(listing)"

# A saved game survives starts and upgrades byte for byte; a player's own link is kept,
# a link of an asset name into another install's assets is pointed back at this one.
printf '%s' '7-3-12-0-4-2-5-640-1-' >"$data/save.txt"
cp -p "$data/save.txt" "$work/save.kept"
mkdir -p "$work/elsewhere"
echo mine >"$work/elsewhere/mine.png"
ln -s "$work/elsewhere/mine.png" "$data/mine.png"
first=$(cd "$data_assets" && ls | head -n1)
ln -sfn "/opt/gone/share/tulmerok/assets/$first" "$data/$first"
launch
same "second start: exit status" 0 "$rc"
same "second start: stale link refreshed, own link and save kept" \
  "$(links_for "$data_assets" "mine.png -> $work/elsewhere/mine.png" save.txt)" "$(listing)"
check "second start: save.txt unchanged" cmp -s "$work/save.kept" "$data/save.txt"

# An upgrade in place drops one asset and adds another; a links left by an install
# elsewhere that has since gone away (dangling) is removed too.
stage_install "$stage" /usr
dropped=$(cd "$data_assets" && ls | sed -n 2p)
rm "$data_assets/$dropped"
cp "$data_assets/$first" "$data_assets/added.png"
ln -s "/opt/gone/share/tulmerok/assets/old.wav" "$data/old.wav"
launch
same "upgrade: exit status" 0 "$rc"
same "upgrade: links follow the new asset set, stale ones removed" \
  "$(links_for "$data_assets" "mine.png -> $work/elsewhere/mine.png" save.txt)" "$(listing)"
check "upgrade: save.txt unchanged" cmp -s "$work/save.kept" "$data/save.txt"
check "upgrade: the player's own file behind a link untouched" grep -qx mine "$work/elsewhere/mine.png"

# The same game installed under another prefix takes the directory over: every link
# now points into the new tree, and the old tree is not touched.
stage2="$work/stage two"
stage_install "$stage2" /opt/tulmerok
before=$(find "$stage" | sort)
launch "$stage2/opt/tulmerok/$bindir/tulmerok-launch"
same "moved install: exit status" 0 "$rc"
same "moved install: links point into the new tree" \
  "$(links_for "$stage2/opt/tulmerok/$assetsdir" "mine.png -> $work/elsewhere/mine.png" save.txt)" \
  "$(listing)"
same "moved install: old tree untouched" "$before" "$(find "$stage" | sort)"
check "moved install: save.txt unchanged" cmp -s "$work/save.kept" "$data/save.txt"

# A player's own file or directory under an asset name is used as it is and reported once;
# once gone, the link comes back.
# (The links are removed first: writing through one would change the installed file.)
rm "$data/$first"
echo "my picture" >"$data/$first"
mkdir "$data/$dropped.d" # not an asset name: never reported
shadow_dir=$(cd "$stage2/opt/tulmerok/$assetsdir" && ls | sed -n 3p)
rm "$data/$shadow_dir"
mkdir "$data/$shadow_dir"
touch "$data/$shadow_dir/inside"
# A link of the player's own (a picture kept elsewhere) under an asset's name, too.
shadow_link=$(cd "$stage2/opt/tulmerok/$assetsdir" && ls | sed -n 4p)
ln -sfn "$work/elsewhere/mine.png" "$data/$shadow_link"
launch "$stage2/opt/tulmerok/$bindir/tulmerok-launch"
same "shadowed: exit status" 0 "$rc"
check "shadowed: the file is reported" grep -q -- "$first" "$PROBE_OUT.err"
check "shadowed: the directory is reported" grep -q -- "$shadow_dir" "$PROBE_OUT.err"
check "shadowed: the player's link is reported" grep -q -- "$shadow_link" "$PROBE_OUT.err"
same "shadowed: one line each" 3 "$(wc -l <"$PROBE_OUT.err")"
same "shadowed: the file is left alone" "my picture" "$(cat "$data/$first")"
check "shadowed: the directory is left alone" test -f "$data/$shadow_dir/inside"
same "shadowed: the player's link is left alone" "$work/elsewhere/mine.png" \
  "$(readlink "$data/$shadow_link")"
same "shadowed: the game still starts" "$data" "$(cat "$PROBE_OUT.cwd" 2>/dev/null)"
launch "$stage2/opt/tulmerok/$bindir/tulmerok-launch"
same "shadowed, next start: exit status" 0 "$rc"
same "shadowed, next start: not reported again" "" "$err"
rm "$data/$first"
launch "$stage2/opt/tulmerok/$bindir/tulmerok-launch"
same "shadow removed: link is back" "$stage2/opt/tulmerok/$assetsdir/$first" \
  "$(readlink -f "$data/$first")"
same "shadow removed: the directory left is not reported again" "" "$err"
rm "$data/$first"
echo "again" >"$data/$first"
launch "$stage2/opt/tulmerok/$bindir/tulmerok-launch"
check "shadow back: reported again" grep -q -- "$first" "$PROBE_OUT.err"
same "shadow back: the player's link still left alone" "$work/elsewhere/mine.png" \
  "$(readlink "$data/$shadow_link")"
rm -rf "${data:?}/$first" "${data:?}/$shadow_dir" "${data:?}/$dropped.d" "${data:?}/$shadow_link"
check "the installed files were never written through a link" \
  cmp -s "$src/assets/$first" "$stage2/opt/tulmerok/$assetsdir/$first"

# Unsafe data directory paths: exit 1 with one message, the path itself untouched,
# the game never started.
unsafe_case() { # unsafe_case NAME SETUP...
  local name=$1
  shift
  rm -rf "$work/bad"
  mkdir -p "$work/bad"
  xdg_saved=$xdg
  xdg="$work/bad"
  "$@"
  local before_path
  before_path=$(ls -la "$work/bad")
  launch
  xdg=$xdg_saved
  same "$name: exit status" 1 "$rc"
  same "$name: one line on stderr" 1 "$(wc -l <"$PROBE_OUT.err")"
  check "$name: the message names the path" grep -qF -- "$work/bad/tulmerok" "$PROBE_OUT.err"
  check "$name: game not started" test ! -e "$PROBE_OUT.cwd"
  same "$name: path untouched" "$before_path" "$(ls -la "$work/bad")"
}
unsafe_case "data path is a file" bash -c 'echo x >"$1/tulmerok"' _ "$work/bad"
unsafe_case "data path is a dangling link" ln -s "$work/nowhere" "$work/bad/tulmerok"

# The launcher speaks the system's language from the game's catalogue, as the game does:
# Russian here (no Russian locale is needed), and the game's own Azerbaijani where the
# system's is none the game speaks.
rm -rf "$work/bad"
mkdir -p "$work/bad"
echo x >"$work/bad/tulmerok"
xdg_saved=$xdg
xdg="$work/bad"
LANGUAGE=ru LANG=C.UTF-8 LC_ALL= LC_MESSAGES= launch
same "LANGUAGE=ru: the launcher's line in Russian" \
  "tulmerok-launch: $work/bad/tulmerok существует, но это не каталог; переместите его и запустите снова" \
  "$err"
LANGUAGE= LANG=fr_FR.UTF-8 LC_ALL= LC_MESSAGES= launch
same "LANG=fr_FR.UTF-8: the launcher's line in Azerbaijani" \
  "tulmerok-launch: $work/bad/tulmerok var, amma qovluq deyil; onu başqa yerə köçür və yenidən başlat" \
  "$err"
xdg=$xdg_saved
unsafe_case "data path is a link to a file" bash -c 'echo x >"$1/f"; ln -s "$1/f" "$1/tulmerok"' _ "$work/bad"

# Twenty launches at once into a fresh directory: no false alarms, every link in place and
# nothing of the launchers' own left over.
race="$work/race home"
for i in $(seq 1 20); do
  (
    PROBE_OUT="$work/race$i" XDG_DATA_HOME="$race" TULMEROK_LAUNCH_EXEC="$probe" \
      "$root/$bindir/tulmerok-launch" >/dev/null 2>"$work/race$i.err"
    echo $? >"$work/race$i.rc"
  ) &
done
wait
same "twenty at once: every exit status 0" "$(printf '0\n%.0s' $(seq 1 20))" \
  "$(cat "$work"/race*.rc)"
same "twenty at once: nothing on stderr" "" "$(cat "$work"/race*.err)"
xdg_saved=$xdg
xdg=$race
launch "$root/$bindir/tulmerok-launch"
xdg=$xdg_saved
same "twenty at once: then exactly one link per installed asset" "$(links_for "$data_assets")" \
  "$(listing)"

# A data directory that takes no links (read-only, empty): one line naming it, status 1,
# the game never started. Run as an ordinary player, since root may write anywhere.
readonly_home="$work/read-only home"
mkdir -p "$readonly_home/tulmerok" "$work/player out"
chmod 555 "$readonly_home/tulmerok"
chmod 777 "$work/player out"
as_player=()
if [ "$(id -u)" = 0 ]; then
  chmod o+x "$work"
  as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
fi
"${as_player[@]}" env PROBE_OUT="$work/player out/run" XDG_DATA_HOME="$readonly_home" \
  TULMEROK_LAUNCH_EXEC="$probe" "$root/$bindir/tulmerok-launch" >/dev/null 2>"$work/readonly.err"
same "read-only directory: exit status" 1 "$?"
same "read-only directory: one line on stderr" 1 "$(wc -l <"$work/readonly.err")"
check "read-only directory: the line names it" grep -qF -- "$readonly_home/tulmerok" "$work/readonly.err"
check "read-only directory: game not started" test ! -e "$work/player out/run.cwd"
same "read-only directory: left empty" "" "$(ls -A "$readonly_home/tulmerok")"
chmod 755 "$readonly_home/tulmerok"

# Without XDG_DATA_HOME the directory is under HOME.
run=$((run + 1))
PROBE_OUT="$work/run$run" TULMEROK_LAUNCH_EXEC="$probe" env -u XDG_DATA_HOME \
  "$root/$bindir/tulmerok-launch" 2>/dev/null
same "no XDG_DATA_HOME: directory under HOME" "$HOME/.local/share/tulmerok" \
  "$(cat "$work/run$run.cwd" 2>/dev/null)"

# A HOME that is not absolute, or a data home whose place is taken by a file: one line,
# status 1, nothing made anywhere.
for case_ in "relative HOME|-rel|" "empty HOME||" "data home is a file|$work/filehome|file"; do
  IFS='|' read -r what home make <<<"$case_"
  rm -rf "$work/filehome" "$work/cwd"
  mkdir -p "$work/cwd"
  [ "$make" = file ] && mkdir -p "$work/filehome/.local" && : >"$work/filehome/.local/share"
  (cd "$work/cwd" && LANGUAGE=en LC_ALL= LC_MESSAGES= LANG=en_US.UTF-8 HOME="$home" \
    TULMEROK_LAUNCH_EXEC="$probe" PROBE_OUT="$work/bad-home" env -u XDG_DATA_HOME \
    "$root/$bindir/tulmerok-launch" >"$work/bad-home.out" 2>"$work/bad-home.err")
  same "$what: status" 1 "$?"
  same "$what: one line" 1 "$(wc -l <"$work/bad-home.err")"
  same "$what: nothing made where it was started" "" "$(ls -A "$work/cwd")"
  check "$what: game not started" test ! -e "$work/bad-home.cwd"
done

# Options: --help and --version are the launcher's own and start nothing; every other
# argument reaches the game as it was given, blanks and all.
run=$((run + 1))
PROBE_OUT="$work/run$run"
launch_opts() { # launch_opts ARG...: sets rc, out, err (the messages in English)
  LANGUAGE=en LC_ALL= LC_MESSAGES= LANG=en_US.UTF-8 \
    XDG_DATA_HOME="$xdg" TULMEROK_LAUNCH_EXEC="$probe" PROBE_OUT="$PROBE_OUT" \
    "$root/$bindir/tulmerok-launch" "$@" >"$work/opt.out" 2>"$work/opt.err"
  rc=$?
  out=$(cat "$work/opt.out")
  err=$(cat "$work/opt.err")
}
# option | what its first line of output starts with
while IFS='|' read -r opt first; do
  launch_opts --window "$opt"
  same "launcher $opt: exit status" 0 "$rc"
  same "launcher $opt: first line" "$first" "$(head -n1 <<<"$out" | cut -c1-${#first})"
  same "launcher $opt: nothing on stderr" "" "$err"
  check "launcher $opt: the game not started" test ! -e "$PROBE_OUT.cwd"
done <<EOF
--help|Usage: tulmerok-launch
--version|tulmerok-launch ${version:-}
EOF
# Read as the game reads them: a "--" ends the launcher's options and is not passed on
# (the game takes none); the word after --scale is its value, the game's to refuse.
# arguments given | what reaches the game (one per line, "/" between them)
while IFS="|" read -r given reaches; do
  IFS=/ read -r -a words <<<"$given"
  rm -f "$PROBE_OUT.args"
  launch_opts "${words[@]}"
  same "launcher $given: exit status" 0 "$rc"
  same "launcher $given: nothing on stderr" "" "$err"
  same "launcher $given: passed on" "$reaches" "$(tr '\n' / <"$PROBE_OUT.args" 2>/dev/null)"
done <<'EOF'
--scale/2/two words/--/--help|--scale/2/two words/--help/
--/--window|--window/
--window/--/--/--version|--window/--/--version/
--scale/--help|--scale/--help/
--scale/--|--scale/--/
--scale=2/--fullscreen|--scale=2/--fullscreen/
EOF

# The real game, started by the launcher, loads every installed file and keeps showing
# its title screen until stopped; a missing or unreadable file would end it at once.
XDG_DATA_HOME="$xdg" timeout 3 "$stage2/opt/tulmerok/$bindir/tulmerok-launch" >"$work/game.out" 2>"$work/game.err"
rc=$?
same "real game: still running after 3 s ($(head -c 300 "$work/game.err"))" 124 "$rc"
check "save.txt unchanged after the real game" cmp -s "$work/save.kept" "$data/save.txt"

echo "install: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
