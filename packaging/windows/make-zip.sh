#!/usr/bin/env bash
# Puts the Windows build together as the zip a player unzips and double-clicks:
#   bash packaging/windows/make-zip.sh BUILD_DIR DEPS_PREFIX OUT_DIR
# BUILD_DIR holds the cross-built tulmerok.exe, DEPS_PREFIX the SDL2 libraries of
# scripts/build-cross-deps.sh win64. Writes OUT_DIR/tulmerok-VERSION-win64.zip from the files
# git tracks (never a save.txt left in assets/) and prints its path.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 BUILD_DIR DEPS_PREFIX OUT_DIR" >&2; exit 2; }
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
prefix=$2
mkdir -p "$3"
out=$(cd "$3" && pwd)

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "make-zip: no project version in $build" >&2; exit 1; }
name=tulmerok-$version-win64
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
dir=$stage/$name
mkdir -p "$dir/data/fonts" "$dir/licences"

# The program and the libraries it loads.
cp "$build/tulmerok.exe" "$dir/"
for dll in SDL2 SDL2_image SDL2_mixer SDL2_ttf; do cp "$prefix/bin/$dll.dll" "$dir/"; done

# The game reads its images, sounds and fonts from the "data" folder beside the program,
# wherever it is started from.
git -C "$root" ls-files -z 'assets/*.png' 'assets/*.jpg' 'assets/*.wav' |
  (cd "$root" && xargs -0 cp -t "$dir/data/")

# The message catalogues, where the program looks for them (data\locale\LANGUAGE\LC_MESSAGES).
cp -r "$build/locale" "$dir/data/locale"

# The free fonts that stand in for the game's families, as named in draw/fontlar.cpp, and the
# Debian package each comes from (for its licence).
declare -A licence_of=(
  [SDL2]=libsdl2-2.0-0 [SDL2_image]=libsdl2-image-2.0-0 [SDL2_mixer]=libsdl2-mixer-2.0-0
  [SDL2_ttf]=libsdl2-ttf-2.0-0 [FreeType]=libfreetype6
  [mingw-w64-runtime]=mingw-w64-common [gcc-runtime]=gcc-mingw-w64-base
  [libintl]=gettext-base
)
for font in $(grep -o '"[A-Za-z0-9_-]*\.tt[fc]"' "$root/draw/fontlar.cpp" | tr -d '"' | sort -u); do
  file=$(fc-list -f '%{file}\n' | grep -m1 "/$font\$" || true)
  [ -n "$file" ] || { echo "make-zip: font $font is not installed" >&2; exit 1; }
  cp "$file" "$dir/data/fonts/"
  package=$(dpkg -S "$file" | head -n1 | cut -d: -f1)
  licence_of[$package]=$package
done
# Debian's copyright files hold each upstream's full licence text; the libraries are built
# from the same source packages, the runtime (libgcc, libstdc++, winpthreads) is linked in.
for what in "${!licence_of[@]}"; do
  cp "/usr/share/doc/${licence_of[$what]}/copyright" "$dir/licences/$what.txt"
done

# Windows' Notepad wants CR LF.
sed "s/@VERSION@/$version/; s/\$/\r/" "$root/packaging/windows/README.txt" >"$dir/README.txt"
sed 's/$/\r/' "$root/LICENSE" >"$dir/licences/tulmerok.txt"

rm -f "$out/$name.zip"
(cd "$stage" && zip -q -X -r -9 "$out/$name.zip" "$name")
echo "$out/$name.zip"
