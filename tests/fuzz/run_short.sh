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

"$cxx" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I"$root" "$here/davam_fuzz.cpp" "$root/save/progress.cpp" \
  "$root/os/files_posix.cpp" "$root/os/saved_file_desktop.cpp" -o "$work/davam_fuzz"
mkdir "$work/corpus"
if "$work/davam_fuzz" -max_total_time=30 -artifact_prefix="$work/" "$work/corpus" "$here/corpus"
then
  rm -rf "$work"
else
  status=$?
  echo "davam_fuzz failed (status $status); inputs kept in $work" >&2
  exit "$status"
fi
