#!/usr/bin/env bash
# The browser version: builds it from the tree (the WebAssembly libraries come from the cache
# after the first run) and checks it in headless Chromium against the desktop build's frames.
#   bash tests/web/run.sh [DESKTOP_BUILD]      (default: build/release, already built)
set -euo pipefail
cd "$(dirname "$0")/../.."
desktop=${1:-build/release}
started=$(date +%s)
bash scripts/build-web.sh >/dev/null
echo "web build: $(($(date +%s) - started)) s (libraries: $(bash scripts/build-cross-deps.sh web 2>/dev/null | xargs -I{} cat {}/build-time.txt))"
echo "== the site ships the game's licence and those of the libraries built into it"
for what in tulmerok SDL2 SDL2_image SDL2_mixer SDL2_ttf FreeType fonts-dejavu fonts-liberation2 fflate; do
  [ -s "build/web/site/licences/$what.txt" ] || { echo "missing licences/$what.txt" >&2; exit 1; }
done
grep -q "Permission is hereby granted" build/web/site/licences/tulmerok.txt
echo "== the site built again from the same objects is the same byte for byte"
again=$(date +%s)
first=$(mktemp -d)
trap 'rm -rf "$first"' EXIT
cp -a build/web/site "$first/site"
rm -rf build/web/site build/web/package
bash scripts/build-web.sh >/dev/null
diff -r "$first/site" build/web/site
echo "site built again: $(($(date +%s) - again)) s"
/usr/bin/python3 tests/web/web_test.py build/web "$desktop"
