#!/usr/bin/env bash
# The Windows build, proven on Debian: builds the zip and the installer from the tree
# (scripts/build-windows.sh), twice, and compares their bytes; checks that every .exe and .dll
# in the zip needs only DLLs that are in the zip or part of Windows, that the program carries
# no debug information and the licences their full texts; then, under Wine with a prefix of
# its own, runs the Windows unit tests and end-to-end tests of the unzipped game on Xvfb
# against the Linux build's title frame, and installs, plays and uninstalls the installer's
# copy. The game itself gets a Windows-only environment (Wine's variables and PATH: no HOME,
# no XDG variable), as a double-click on Windows would give it.
#   bash tests/windows/run.sh [LINUX_BUILD_DIR]     (default build/release, already built)
set -euo pipefail
cd "$(dirname "$0")/../.."
linux_build=$(cd "${1:-build/release}" && pwd)
wine=/usr/lib/wine/wine64

started=$(date +%s)
mapfile -t built < <(bash scripts/build-windows.sh)
zip=${built[0]} setup=${built[1]}
[ -f "$zip" ] && [ -f "$setup" ]
echo "zip: $zip ($(du -k "$zip" | cut -f1) KiB), installer: $setup ($(du -k "$setup" | cut -f1) KiB)," \
  "built in $(($(date +%s) - started)) s"

echo "== the same bytes from the same commit: the program built again from nothing"
again_started=$(date +%s)
first=$(mktemp -d "${TMPDIR:-/tmp}/tulmerok-first.XXXXXX")
cp "$zip" "$setup" "$first/"
cmake --build build/win64 --target clean >/dev/null
bash scripts/build-windows.sh >/dev/null
cmp "$first/$(basename "$zip")" "$zip"
cmp "$first/$(basename "$setup")" "$setup"
rm -rf "$first"
echo "zip and installer byte for byte the same; built again in $(($(date +%s) - again_started)) s"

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

echo "== the game's own licence is shipped, and every licence's full text"
grep -q "Permission is hereby granted" "$game/licences/tulmerok.txt"
if grep -l "/usr/share/common-licenses" "$game"/licences/*.txt; then
  echo "licences refer to texts that are not shipped"; exit 1
fi
for text in $(grep -oh 'licences\\texts\\[A-Za-z0-9.+-]*\.txt' "$game"/licences/*.txt | sort -u); do
  [ -s "$game/licences/texts/${text##*\\}" ] || { echo "no $text"; exit 1; }
done
grep -q "gettext $(sed -n 's/^gettext=//p' "$(bash scripts/build-cross-deps.sh win64-intl 2>/dev/null)/versions.txt")" \
  "$game/licences/libintl-source.txt"
grep -q "Written offer" "$game/licences/libintl-source.txt"

echo "== the program carries no debug information; it lies beside the zip"
if x86_64-w64-mingw32-objdump -h "$game/tulmerok.exe" | grep -q ' \.debug_'; then
  echo "tulmerok.exe has debug sections"; exit 1
fi
x86_64-w64-mingw32-objdump -h "${zip%.zip}.debug" | grep -q ' \.debug_info'
echo "tulmerok.exe: $(du -k "$game/tulmerok.exe" | cut -f1) KiB"

echo "== README.txt: UTF-8 with its mark, CR LF, and what a player needs"
[ "$(head -c3 "$game/README.txt" | od -An -tx1 | tr -d ' ')" = efbbbf ]
[ "$(grep -c $'\r$' "$game/README.txt")" -eq "$(wc -l <"$game/README.txt")" ]
for want in "Saved Games\\Tulmerok" "portable.txt" "Esc or P" "M " "F11 or Alt+Enter" "⚙" \
  "--playback" "recordings" "settings.ini" "Apps & features" "az, en, tr or ru"; do
  grep -qF -- "$want" "$game/README.txt" || { echo "README.txt says nothing of $want"; exit 1; }
done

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
  '<activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">UTF-8</activeCodePage>' \
  '<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>'; do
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
echo "== command-line answers: to the output the starter gave, else in a message box"
# "start" gives the program no output to write to, as a double-click or a shortcut does.
answer_box=$work/answer-box.txt
while IFS='|' read -r args says; do
  rm -f "$answer_box"
  # shellcheck disable=SC2086 # the options are words
  env -u DISPLAY TULMEROK_ERROR_BOX_LOG="Z:$answer_box" LANGUAGE=en "$wine" start /wait /unix "$game/tulmerok.exe" $args \
    >/dev/null 2>&1 || true
  grep -qF -- "$says" "$answer_box" || { echo "tulmerok.exe $args showed no box saying $says"; exit 1; }
  rm -f "$answer_box"
  env -u DISPLAY TULMEROK_ERROR_BOX_LOG="Z:$answer_box" LANGUAGE=en "$wine" "$game/tulmerok.exe" $args \
    >"$work/answer.txt" 2>&1 || true
  grep -qF -- "$says" "$work/answer.txt" && [ ! -e "$answer_box" ] ||
    { echo "tulmerok.exe $args, its output redirected, wrote elsewhere"; exit 1; }
done <<'EOF'
--lang xx|--lang takes az, en, tr or ru, not 'xx'
--scale 5|--scale takes 1, 2 or 3, not '5'
--fulscreen|--fulscreen
--full|unknown option '--full'
--mute=1|unknown option '--mute=1'
--help|--playback FILE
--version|tulmerok 1.0
EOF

# The prefix's desktop process was started without a display; a game started while it
# lives could not open a window. Each end-to-end test brings up Wine on its own X server.
"${wine%64}server64" -k 2>/dev/null || true
"${wine%64}server64" -w 2>/dev/null || true

echo "== end-to-end tests of the unzipped game under Wine"
TULMEROK_E2E_WINDOWS=$game TULMEROK_E2E_WINE=$wine "$linux_build/tests/e2e/e2e_test" \
  --gtest_filter='E2e.WindowsTitleFrameMatchesTheLinuxBuild:E2e.TitleScreenDrawsItsButtonsFollowsThePointerAndBitirEndsWithoutSaving:AudioDriver/WaitsForTheMusic.*/dummy:E2e.BaslaHeldAfterTheMusicStartsANewGameAtLevelOne:Image/BrokenImageTest.EndsTheGameAtStartUpWithOneLine/missing:Image/BrokenImageTest.EndsTheGameAtStartUpWithOneLine/not_an_image:Media/DamagedMediaTest.EndsTheStartWithOneLine/fon_jpg:E2e.WindowsGameStartedElsewhereFindsItsFilesAndRemembersItsWindow:LanguageE2e.WindowsTitleButtonsSpeakTheLanguageAskedFor:E2e.AFailedStartSpeaksTheSystemsLanguage:E2e.ASaveThatCannotBeWrittenIsSaidUnderTheButtons:E2e.WindowsPortableModeKeepsEverythingBesideTheProgram'

echo "== the installer under Wine: installed for the player, played from the Start menu, removed"
installer_started=$(date +%s)
"$wine" "$setup" /S
for u in "$WINEPREFIX"/drive_c/users/*/; do [ "$(basename "$u")" = Public ] || user=${u%/}; done
installed=$user/AppData/Local/Programs/Tulmerok
lnk="$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tulmerok.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tulmerok'
(cd "$game" && find . -type f | sort) >"$work/zipped.txt"
(cd "$installed" && find . -type f ! -name uninstall.exe | sort) >"$work/installed.txt"
diff "$work/zipped.txt" "$work/installed.txt" || { echo "the installer installs other files than the zip's"; exit 1; }
cmp "$game/tulmerok.exe" "$installed/tulmerok.exe"
[ -f "$lnk" ] || { echo "no Start-menu shortcut"; exit 1; }
"$wine" reg query "$key" >"$work/entry.txt"
for want in "DisplayName.*Tulmerok" "DisplayVersion.*$version" "Publisher.*The Tulmerok developers" \
  "DisplayIcon.*tulmerok.exe" "QuietUninstallString.*uninstall.exe\" /S" "EstimatedSize.*0x"; do
  grep -q "$want" "$work/entry.txt" || { echo "the uninstall entry lacks $want:"; cat "$work/entry.txt"; exit 1; }
done
# The installer and reg started Wine's desktop without a display: gone before the game.
"${wine%64}server64" -k 2>/dev/null || true
"${wine%64}server64" -w 2>/dev/null || true
# The shortcut starts the installed program in its own folder. (Wine's "start" opens a .lnk
# without waiting for the program it starts: the test starts the shortcut's target itself.)
target=$(python3 - "$lnk" <<'EOF'
import re, sys
link = open(sys.argv[1], "rb").read()
print(re.findall(rb"[A-Za-z]:\\[^\x00]*?tulmerok\.exe", link)[0].decode())
EOF
)
[ "$target" = "C:\\users\\$(basename "$user")\\AppData\\Local\\Programs\\Tulmerok\\tulmerok.exe" ] ||
  { echo "the shortcut starts $target"; exit 1; }
TULMEROK_E2E_WINDOWS=$game TULMEROK_E2E_WINE=$wine TULMEROK_E2E_INSTALLED=$installed \
  "$linux_build/tests/e2e/e2e_test" \
  --gtest_filter='E2e.WindowsSavedGameIsFoundHoweverTheGameIsStarted'
# The player's own files, which the uninstaller keeps.
mkdir -p "$user/Saved Games/Tulmerok" "$user/AppData/Roaming/Tulmerok"
echo "5-6-0-0-2-0-4-100-0-" >"$user/Saved Games/Tulmerok/save.txt"
echo "[sound]" >"$user/AppData/Roaming/Tulmerok/settings.ini"
# The uninstaller runs from a copy of itself, which removes the folder after it has gone.
"$wine" "$installed/uninstall.exe" /S
for _ in $(seq 100); do [ -e "$installed" ] || break; sleep 0.2; done
[ ! -e "$installed" ] || { echo "left installed:"; find "$installed"; exit 1; }
[ ! -e "$lnk" ] || { echo "the Start-menu shortcut is left"; exit 1; }
if "$wine" reg query "$key" >/dev/null 2>&1; then echo "the uninstall entry is left"; exit 1; fi
[ "$(cat "$user/Saved Games/Tulmerok/save.txt")" = "5-6-0-0-2-0-4-100-0-" ]
[ -f "$user/AppData/Roaming/Tulmerok/settings.ini" ]
echo "installer round in $(($(date +%s) - installer_started)) s"

echo "Windows: all checks passed in $(($(date +%s) - started)) s"
