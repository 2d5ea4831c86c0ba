#!/usr/bin/env bash
# Puts the Windows build together as the zip a player unzips and double-clicks, and as the
# installer (packaging/windows/tulmerok.nsi, Debian's NSIS) that puts the same folder in the
# Start menu:
#   bash packaging/windows/make-zip.sh BUILD_DIR DEPS_PREFIX INTL_PREFIX OUT_DIR
# BUILD_DIR holds the cross-built tulmerok.exe, DEPS_PREFIX the SDL2 libraries of
# scripts/build-cross-deps.sh win64, INTL_PREFIX its win64-intl. Writes, from the files git
# tracks (never a save.txt left in assets/), OUT_DIR/tulmerok-VERSION-win64.zip,
# OUT_DIR/tulmerok-VERSION-win64-setup.exe and, outside both, the program's debug information
# OUT_DIR/tulmerok-VERSION-win64.debug; prints the zip's and the installer's paths, a line each.
# Both are the same bytes from the same commit: every time in them is the last commit's
# (SOURCE_DATE_EPOCH), the files go in sorted with fixed attributes.
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 BUILD_DIR DEPS_PREFIX INTL_PREFIX OUT_DIR" >&2; exit 2; }
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
prefix=$2
intl=$3
mkdir -p "$4"
out=$(cd "$4" && pwd)
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}
export TZ=UTC LC_ALL=C
umask 022

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "make-zip: no project version in $build" >&2; exit 1; }
name=tulmerok-$version-win64
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
dir=$stage/$name
mkdir -p "$dir/data/fonts" "$dir/licences"

# The program, stripped, its debug information kept beside the zip (gdb finds it by the
# link), and the libraries it loads.
debug=$out/$name.debug
x86_64-w64-mingw32-objcopy --only-keep-debug "$build/tulmerok.exe" "$debug"
x86_64-w64-mingw32-objcopy --strip-debug --strip-unneeded --add-gnu-debuglink="$debug" \
  "$build/tulmerok.exe" "$dir/tulmerok.exe"
# The libraries without their debug information either, which names the folder they were
# built in; objcopy stamps them with SOURCE_DATE_EPOCH, not the time of their build.
for dll in SDL2 SDL2_image SDL2_mixer SDL2_ttf; do
  x86_64-w64-mingw32-objcopy --strip-debug "$prefix/bin/$dll.dll" "$dir/$dll.dll"
done

# The game reads its images, sounds and fonts from the "data" folder beside the program,
# wherever it is started from.
git -C "$root" ls-files -z 'assets/*.png' 'assets/*.jpg' 'assets/*.wav' |
  (cd "$root" && xargs -0 cp -t "$dir/data/")

# The message catalogues, where the program looks for them (data\locale\LANGUAGE\LC_MESSAGES).
cp -r "$build/locale" "$dir/data/locale"

# The free fonts that stand in for the game's families, as named in draw/fonts.cpp, and the
# Debian package each comes from (for its licence).
declare -A licence_of=(
  [SDL2]=libsdl2-2.0-0 [SDL2_image]=libsdl2-image-2.0-0 [SDL2_mixer]=libsdl2-mixer-2.0-0
  [SDL2_ttf]=libsdl2-ttf-2.0-0 [FreeType]=libfreetype6
  [mingw-w64-runtime]=mingw-w64-common [gcc-runtime]=gcc-mingw-w64-base
  [libintl]=gettext-base
)
for font in $(grep -o '"[A-Za-z0-9_-]*\.tt[fc]"' "$root/draw/fonts.cpp" | tr -d '"' | sort -u); do
  file=$(fc-list -f '%{file}\n' | grep -m1 "/$font\$" || true)
  [ -n "$file" ] || { echo "make-zip: font $font is not installed" >&2; exit 1; }
  cp "$file" "$dir/data/fonts/"
  package=$(dpkg -S "$file" | head -n1 | cut -d: -f1)
  licence_of[$package]=$package
done
# Debian's copyright files name each upstream's licence; the libraries are built from the
# same source packages, the runtime (libgcc, libstdc++, winpthreads) is linked in. The full
# texts they refer to in /usr/share/common-licenses are shipped in licences\texts\, and the
# references point there.
mkdir -p "$dir/licences/texts"
for what in "${!licence_of[@]}"; do
  copyright=/usr/share/doc/${licence_of[$what]}/copyright
  for text in $(grep -o '/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9+-]' "$copyright" |
    sed 's#.*/##' | sort -u); do
    cp -L "/usr/share/common-licenses/$text" "$dir/licences/texts/$text.txt"
  done
  sed 's#/usr/share/common-licenses/\([A-Za-z0-9.+-]*[A-Za-z0-9+-]\)#licences\\texts\\\1.txt#g' \
    "$copyright" >"$dir/licences/$what.txt"
done
# libintl (LGPL-2.1 or later) is linked into tulmerok.exe: where its source is, and the
# offer of what relinking it takes.
intl_version=$(sed -n 's/^gettext=//p' "$intl/versions.txt")
[ -n "$intl_version" ] || { echo "make-zip: no gettext version in $intl" >&2; exit 1; }
sed "s/@GETTEXT_VERSION@/$intl_version/g; s/\$/\r/" "$root/packaging/windows/libintl.txt" \
  >"$dir/licences/libintl-source.txt"

# The languages the game speaks, po/LINGUAS's, as a choice: "az, en, tr or ru".
read -ra languages <<<"$(grep -v '^#' "$root/po/LINGUAS" | tr '\n' ' ')"
choice=${languages[-1]}
if [ ${#languages[@]} -gt 1 ]; then
  choice=$(IFS=,; echo "${languages[*]:0:${#languages[@]}-1}" | sed 's/,/, /g')" or $choice"
fi
# Windows' Notepad wants CR LF, and a byte-order mark to take UTF-8 for UTF-8 in every version.
{
  printf '\xEF\xBB\xBF'
  sed "s/@VERSION@/$version/; s/@LANGUAGES@/$choice/; s/\$/\r/" "$root/packaging/windows/README.txt"
} >"$dir/README.txt"
sed 's/$/\r/' "$root/LICENSE" >"$dir/licences/tulmerok.txt"

# Fixed times and modes, the entries in one order: the same commit gives the same bytes.
find "$dir" -type d -exec chmod 755 {} +
find "$dir" -type f -exec chmod 644 {} +
find "$dir" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
rm -f "$out/$name.zip"
(cd "$stage" && find "$name" -type f | sort | zip -q -X -D -9 "$out/$name.zip" -@)
echo "$out/$name.zip"

# The installer: NSIS's own 64-bit Unicode stub, the folder's files listed in one order.
setup=$out/$name-setup.exe
{
  (cd "$dir" && find . -mindepth 1 -type d | sed 's#^\./##' | sort) | while read -r d; do
    printf 'CreateDirectory "$INSTDIR\\%s"\n' "${d//\//\\}"
  done
  (cd "$dir" && find . -type f | sed 's#^\./##' | sort) | while read -r f; do
    w=${f//\//\\}
    printf 'File "/oname=$INSTDIR\\%s" "%s"\n' "$w" "$dir/$f"
  done
} >"$stage/files.nsh"
(cd "$dir" && find . -type f | sed 's#^\./##' | sort -r) | while read -r f; do
  printf 'Delete "$INSTDIR\\%s"\n' "${f//\//\\}"
done >"$stage/delete.nsh"
(cd "$dir" && find . -mindepth 1 -type d | sed 's#^\./##' | sort -r) | while read -r d; do
  printf 'RMDir "$INSTDIR\\%s"\n' "${d//\//\\}"
done >>"$stage/delete.nsh"
size_kb=$(du -sk --apparent-size "$dir" | cut -f1)
rm -f "$setup"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DVERSION_QUAD="$version.0" \
  -DSIZE_KB="$size_kb" -DFILES="$stage/files.nsh" -DDELETES="$stage/delete.nsh" \
  -DICON="$build/generated/tulmerok.ico" -DOUTFILE="$setup" \
  "$root/packaging/windows/tulmerok.nsi" >&2
echo "$setup"
