#!/usr/bin/env bash
# The Windows build, proven on Debian: builds the zip from the tree (scripts/build-windows.sh),
# checks that every .exe and .dll in it needs only DLLs that are in the zip or part of Windows,
# then, under Wine with a prefix of its own, runs the Windows unit tests and end-to-end tests
# of the unzipped game on Xvfb against the Linux build's title frame. The game itself gets a
# Windows-only environment (Wine's variables and PATH: no HOME, no XDG variable), as a
# double-click on Windows would give it.
#   bash tests/windows/run.sh [LINUX_BUILD_DIR]     (default build/release, already built)
set -euo pipefail
cd "$(dirname "$0")/../.."
linux_build=$(cd "${1:-build/release}" && pwd)
wine=/usr/lib/wine/wine64

started=$(date +%s)
zip=$(bash scripts/build-windows.sh)
echo "zip: $zip ($(du -k "$zip" | cut -f1) KiB), built in $(($(date +%s) - started)) s"

work=$(mktemp -d "${TMPDIR:-/tmp}/tulmerok-windows.XXXXXX")
export WINEPREFIX=$work/prefix WINEDEBUG=-all HOME=$work/home
export XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/run
# No Mono or Gecko to offer: the game needs neither, and the offer would wait for a click.
export WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  "${wine%64}server64" -k 2>/dev/null || wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unzip -q "$zip" -d "$work/unzipped"
game=$(echo "$work"/unzipped/tulmerok-*-win64)

echo "== the game's own licence is shipped"
grep -q "Permission is hereby granted" "$game/licences/tulmerok.txt"

echo "== the folder: the program at the top, its files in data\\, README.txt names the fonts shipped"
[ -f "$game/tulmerok.exe" ] && [ -f "$game/README.txt" ] && [ -f "$game/data/fon.jpg" ]
if ls "$game" | grep -qiE '\.(png|jpg|wav|ttf)$'; then echo "loose data files beside the exe"; exit 1; fi
shipped=$(ls "$game/data/fonts" | sort)
named=$(grep -o '[A-Za-z0-9_-]*\.tt[fc]' "$game/README.txt" | sort -u)
[ "$shipped" = "$named" ] || { echo "README.txt names fonts $named, the zip ships $shipped"; exit 1; }

echo "== the program's resources: icon, version information, manifest"
exe=$game/tulmerok.exe
version=$(basename "$game" | sed 's/^tulmerok-//; s/-win64$//')
wrestool -x --type=14 "$exe" -o "$work/icon.ico"
icon_sizes=$(icotool -l "$work/icon.ico" | sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\).*/\1x\2/p' | sort -n | tr '\n' ' ')
echo "icon: $icon_sizes"
[ "$icon_sizes" = "16x16 32x32 48x48 64x64 128x128 256x256 " ]
wrestool -x --raw --type=16 "$exe" | strings -e l >"$work/version.txt"
value_of() { grep -x -A1 -- "$1" "$work/version.txt" | sed -n 2p; }
for pair in "ProductName=Tulmerok" "FileVersion=$version" "ProductVersion=$version" \
  "FileDescription=Tulmerok, a mouse arcade game" "OriginalFilename=tulmerok.exe" \
  "LegalCopyright=Copyright 2026 The Tulmerok developers. MIT License (licences\\tulmerok.txt)"; do
  [ "$(value_of "${pair%%=*}")" = "${pair#*=}" ] ||
    { echo "version information: ${pair%%=*} is not '${pair#*=}':"; cat "$work/version.txt"; exit 1; }
done
# One version resource: the game's, not the threads library's beside it.
[ "$(wrestool -l --type=16 "$exe" | wc -l)" -eq 1 ]
wrestool -x --raw --type=24 "$exe" >"$work/manifest.xml"
for want in '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2</dpiAwareness>' \
  '>true/pm</dpiAware>' \
  '<activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">UTF-8</activeCodePage>'; do
  grep -qF -- "$want" "$work/manifest.xml" || { echo "manifest lacks $want"; exit 1; }
done
python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' "$work/manifest.xml"

echo "== imported DLLs: in the zip or part of Windows"
system_dlls=" kernel32.dll user32.dll gdi32.dll advapi32.dll shell32.dll ole32.dll oleaut32.dll "
system_dlls+="imm32.dll version.dll setupapi.dll winmm.dll msvcrt.dll avrt.dll "
bad=0
for f in "$game"/*.exe "$game"/*.dll; do
  for dll in $(x86_64-w64-mingw32-objdump -p "$f" | sed -n 's/^[[:space:]]*DLL Name: //p'); do
    lower=$(tr 'A-Z' 'a-z' <<<"$dll")
    if [[ $system_dlls == *" $lower "* ]]; then continue; fi
    if [ -f "$game/$dll" ]; then continue; fi
    echo "$(basename "$f") needs $dll, which is neither in the zip nor part of Windows"
    bad=1
  done
done
[ $bad -eq 0 ] || exit 1
ls "$game"/*.exe "$game"/*.dll | xargs -n1 basename | tr '\n' ' '
echo

echo "== Windows unit tests under Wine"
prefix_started=$(date +%s)
"$wine" wineboot -i >/dev/null 2>&1 || true
echo "Wine prefix ready in $(($(date +%s) - prefix_started)) s"
unit=$work/unit
cp -r "$game" "$unit"
cp build/win64/tests/windows/tulmerok_windows_test.exe "$unit/"
(cd "$unit" && "$wine" tulmerok_windows_test.exe)
# The prefix's desktop process was started without a display; a game started while it
# lives could not open a window. Each end-to-end test brings up Wine on its own X server.
"${wine%64}server64" -k 2>/dev/null || true
"${wine%64}server64" -w 2>/dev/null || true

echo "== end-to-end tests of the unzipped game under Wine"
TULMEROK_E2E_WINDOWS=$game TULMEROK_E2E_WINE=$wine "$linux_build/tests/e2e/e2e_test" \
  --gtest_filter='E2e.WindowsTitleFrameMatchesTheLinuxBuild:E2e.TitleScreenDrawsItsButtonsFollowsThePointerAndBitirEndsWithoutSaving:AudioDriver/WaitsForTheMusic.*/dummy:E2e.BaslaHeldAfterTheMusicStartsANewGameAtLevelOne:Image/BrokenImageTest.EndsTheGameAtStartUpWithOneLine/missing:Image/BrokenImageTest.EndsTheGameAtStartUpWithOneLine/not_an_image:E2e.WindowsGameStartedElsewhereFindsItsFilesAndRemembersItsWindow:LanguageE2e.WindowsTitleButtonsSpeakTheLanguageAskedFor:E2e.AFailedStartSpeaksTheSystemsLanguage'

echo "Windows: all checks passed in $(($(date +%s) - started)) s"
