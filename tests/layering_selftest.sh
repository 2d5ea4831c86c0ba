#!/usr/bin/env bash
# The layering test itself: on a small tree of the game's folders, each include that runs the
# wrong way must fail it, naming the line, and each allowed one must pass.
set -euo pipefail
check=$(cd "$(dirname "$0")" && pwd)/layering_test.sh
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

failures=0
# case FILE INCLUDE WANT: a tree holding only FILE with the one include; WANT is pass or fail.
case_() {
  local file=$1 include=$2 want=$3 out rc=0
  rm -rf "${tree:?}"/*
  mkdir -p "$tree"/{app,screens,draw,play,save,os,tools}
  mkdir -p "$tree/$(dirname "$file")"
  printf '#include %s\n' "$include" >"$tree/$file"
  out=$(bash "$check" "$tree" 2>&1) || rc=$?
  if [ "$want" = fail ] && { [ $rc -eq 0 ] || ! grep -qF "$file:1:" <<<"$out"; }; then
    echo "FAIL: $file including $include passed, or its line was not named:"; echo "$out"
    failures=$((failures + 1))
  elif [ "$want" = pass ] && [ $rc -ne 0 ]; then
    echo "FAIL: $file including $include was refused:"; echo "$out"
    failures=$((failures + 1))
  fi
}

case_ app/main.cpp '"screens/screen_loop.h"' pass
case_ screens/screen_loop.cpp '"draw/pen.h"' pass
case_ draw/pen.cpp '"play/cizim.h"' pass
case_ save/demo.cpp '"play/veri.h"' pass
case_ tools/replay/replay.cpp '"draw/pen.h"' pass
case_ draw/pen.cpp '"screens/ekran.h"' fail
case_ draw/pen.cpp '"save/progress.h"' fail
case_ screens/screen_loop.cpp '"app/sdl_host.h"' fail
case_ play/oyun.cpp '<SDL.h>' fail
case_ save/progress.cpp '"draw/pen.h"' fail
case_ os/files_posix.cpp '"play/veri.h"' fail
case_ tools/replay/replay.cpp '"screens/screen_loop.h"' fail
case_ app/main.cpp '"tests/scripted_host.h"' fail

[ $failures -eq 0 ] && echo "the layering test refuses every wrong include"
exit $((failures > 0))
