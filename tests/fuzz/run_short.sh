#!/bin/sh
# Builds the save-file reader's fuzz target and runs it for 30 seconds.
# New inputs go to a throwaway corpus, never into the checked-in seeds.
# Exits non-zero when the build fails or the fuzzer finds a crash; the crashing
# input is then kept in the work directory named on the last line.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cxx=${CXX_FUZZ:-clang++}
work=$(mktemp -d "${TMPDIR:-/tmp}/davam_fuzz.XXXXXX")

# The os/ layer as the Linux build compiles it, from the one list in cmake/platform_posix.cmake
# (the reader never opens a catalogue: where they lie does not matter here).
os_sources=$(sed -n '/^set(TULMEROK_OS_SOURCES/,/)/p' "$root/cmake/platform_posix.cmake" |
  tr ' ()' '\n\n\n' | grep '^os/.*\.cpp$' | sed "s|^|$root/|")
[ -n "$os_sources" ] || { echo "no os/ sources found in cmake/platform_posix.cmake" >&2; exit 1; }
# os/ includes the language list the build makes from po/LINGUAS (os/languages.h.in): made
# here the same way.
langs=$(grep -v '^#' "$root/po/LINGUAS" | tr -s ' \t' '\n' | grep .)
mkdir -p "$work/generated/os"
sed -e "s/@TULMEROK_LANGUAGE_COUNT@/$(echo "$langs" | wc -l)/" \
  -e "s/@TULMEROK_LANGUAGE_LIST@/$(echo "$langs" | sed 's/.*/"&"/' | paste -sd, - | sed 's/,/, /g')/" \
  "$root/os/languages.h.in" >"$work/generated/os/languages.h"
# shellcheck disable=SC2086 # one source per word
"$cxx" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I"$root" -I"$work/generated" -DTULMEROK_LOCALE_FROM_PROGRAM='"locale"' -DTULMEROK_LOCALE_DIRECTORY='"locale"' \
  "$here/davam_fuzz.cpp" "$root/save/progress.cpp" $os_sources -o "$work/davam_fuzz"
mkdir "$work/corpus"
if "$work/davam_fuzz" -max_total_time=30 -artifact_prefix="$work/" "$work/corpus" "$here/corpus"
then
  rm -rf "$work"
else
  status=$?
  echo "davam_fuzz failed (status $status); inputs kept in $work" >&2
  exit "$status"
fi
