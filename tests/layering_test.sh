#!/usr/bin/env bash
# Dependencies run one way: app -> screens -> draw -> play, save -> os. Fails, naming the line,
# when a lower folder includes a higher one, or when the pure layers include SDL. The layers
# are described in docs/HACKING.md, "Layers, one way only".
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

status=0
# forbid FOLDER REGEX WHY: no source file under FOLDER may include a header matching REGEX.
forbid() {
  local dir=$1 pattern=$2 why=$3
  [ -d "$dir" ] || return 0
  local hits
  hits=$(grep -rnE --include='*.cpp' --include='*.h' \
    "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($pattern)" "$dir" || true)
  if [ -n "$hits" ]; then
    echo "$dir/ must not include $why:"
    echo "$hits"
    status=1
  fi
}

sdl='SDL[^/]*\.h|SDL2/'
above_os='play/|save/|draw/|screens/|app/|tools/|tests/'
forbid os "$sdl|$above_os" "SDL or anything above it"
forbid play "$sdl|draw/|screens/|app/|tools/|tests/" "SDL or anything above it"
forbid save "$sdl|draw/|screens/|app/|tools/|tests/" "SDL or anything above it"
forbid draw "save/|screens/|app/|tools/|tests/" "the saves, the screens or anything above them"
forbid screens "app/|tools/|tests/" "anything from app/"
forbid app "tools/|tests/" "tools or tests"
# The replay runner plays frames of play and draws them: no screens, no SDL host.
forbid tools "screens/|app/|tests/" "the screens or the program"

[ $status -eq 0 ] && echo "layers: one way"
exit $status
